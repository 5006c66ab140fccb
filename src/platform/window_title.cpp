// SPDX-License-Identifier: MIT
#include "platform/window_title.h"

#include "platform/backend.h"

namespace platform {

void SetWindowTitle(const std::string& title) { TheBackend().SetTitle(title); }

}  // namespace platform

// SPDX-License-Identifier: MIT
// The SDL2 window backend.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace platform {

struct SdlConfig {
  int scale = 2;
  bool fullscreen = false;
  bool mute = false;
};
std::unique_ptr<Backend> MakeSdlBackend(SdlConfig config);

}  // namespace platform

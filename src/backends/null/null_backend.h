// SPDX-License-Identifier: MIT
// The null backend, for a build without a window: no picture can be shown,
// so the graphics layer reports its failure. Until then keys come from
// standard input. Once standard input has ended, a read that must wait, or
// 5 s of polling, ends the run with code 1 instead of waiting for ever.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace platform {

std::unique_ptr<Backend> MakeNullBackend();

}  // namespace platform

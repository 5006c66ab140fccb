// SPDX-License-Identifier: MIT
// The VGA console fonts, generated at build time from the console-setup
// font files and indexed by code page 437 code.
#pragma once

#include <cstdint>

namespace platform {

extern const std::uint8_t kFont8x8[256][8];    // graphics text
extern const std::uint8_t kFont8x14[256][14];  // the text screen

}  // namespace platform

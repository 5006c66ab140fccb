// SPDX-License-Identifier: MIT
// The keys that have no text, and the codes the BIOS puts into the keyboard
// buffer for them: one for a control key, 0 and the second code for an
// extended key. The script reader and the window and the browser page all
// take their codes from here.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// clang-format off
enum class Key {
  Enter, Escape, Backspace, Tab,
  Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10,
};
// clang-format on

std::vector<std::uint8_t> KeyCodes(Key key);

}  // namespace platform

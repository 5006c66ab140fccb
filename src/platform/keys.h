// SPDX-License-Identifier: MIT
// The keys that have no text, and the codes the BIOS puts into the keyboard
// buffer for them: one for a control key, 0 and the second code for an
// extended key. The script reader and the window and the browser page all
// take their codes from here, and the game and the console compare what
// ReadKey returns with the named codes.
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

// The codes by name: a control key's one code, an extended key's second.
namespace keycode {
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kSpace = 32;  // a text key, named for the keyboard cursor
constexpr std::uint8_t kF1 = 59;     // F2..F10 follow it
constexpr std::uint8_t kHome = 71;
constexpr std::uint8_t kUp = 72;
constexpr std::uint8_t kPageUp = 73;
constexpr std::uint8_t kLeft = 75;
constexpr std::uint8_t kRight = 77;
constexpr std::uint8_t kEnd = 79;
constexpr std::uint8_t kDown = 80;
constexpr std::uint8_t kPageDown = 81;
constexpr std::uint8_t kInsert = 82;
constexpr std::uint8_t kDelete = 83;
}  // namespace keycode

}  // namespace platform

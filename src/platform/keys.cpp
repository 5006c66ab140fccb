// SPDX-License-Identifier: MIT
// The BIOS codes of the keys without text.
#include "platform/keys.h"

namespace platform {

std::vector<std::uint8_t> KeyCodes(Key key) {
  using namespace keycode;
  switch (key) {
    case Key::Enter: return {kEnter};
    case Key::Escape: return {kEscape};
    case Key::Backspace: return {kBackspace};
    case Key::Tab: return {kTab};
    case Key::Up: return {0, kUp};
    case Key::Down: return {0, kDown};
    case Key::Left: return {0, kLeft};
    case Key::Right: return {0, kRight};
    case Key::Home: return {0, kHome};
    case Key::End: return {0, kEnd};
    case Key::PageUp: return {0, kPageUp};
    case Key::PageDown: return {0, kPageDown};
    case Key::Insert: return {0, kInsert};
    case Key::Delete: return {0, kDelete};
    default: break;
  }
  const int f = static_cast<int>(key) - static_cast<int>(Key::F1);
  return {0, static_cast<std::uint8_t>(kF1 + f)};
}

}  // namespace platform

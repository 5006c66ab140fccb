// SPDX-License-Identifier: MIT
// The BIOS codes of the keys without text.
#include "platform/keys.h"

namespace platform {

std::vector<std::uint8_t> KeyCodes(Key key) {
  switch (key) {
    case Key::Enter: return {13};
    case Key::Escape: return {27};
    case Key::Backspace: return {8};
    case Key::Tab: return {9};
    case Key::Up: return {0, 72};
    case Key::Down: return {0, 80};
    case Key::Left: return {0, 75};
    case Key::Right: return {0, 77};
    case Key::Home: return {0, 71};
    case Key::End: return {0, 79};
    case Key::PageUp: return {0, 73};
    case Key::PageDown: return {0, 81};
    case Key::Insert: return {0, 82};
    case Key::Delete: return {0, 83};
    default: break;
  }
  const int f = static_cast<int>(key) - static_cast<int>(Key::F1);
  return {0, static_cast<std::uint8_t>(59 + f)};
}

}  // namespace platform

// Key codes, code page 437 text, the BIOS buffer and the mouse queue (see
// host_input.h).
#include "backends/shared/host_input.h"

#include <algorithm>

#include "platform/render.h"

namespace platform {

namespace {

constexpr std::size_t kBiosKeyLimit = 15;
constexpr std::size_t kMouseQueueLimit = 256;

// Keys in the BIOS buffer: an extended key takes two entries but one place.
std::size_t QueuedKeys(const std::deque<std::uint8_t>& keys) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < keys.size(); ++i, ++n) {
    if (keys[i] == 0) ++i;
  }
  return n;
}

}  // namespace

std::vector<std::uint8_t> KeyCodes(HostKey key) {
  switch (key) {
    case HostKey::Enter: return {13};
    case HostKey::Escape: return {27};
    case HostKey::Backspace: return {8};
    case HostKey::Tab: return {9};
    case HostKey::Up: return {0, 72};
    case HostKey::Down: return {0, 80};
    case HostKey::Left: return {0, 75};
    case HostKey::Right: return {0, 77};
    case HostKey::Home: return {0, 71};
    case HostKey::End: return {0, 79};
    case HostKey::PageUp: return {0, 73};
    case HostKey::PageDown: return {0, 81};
    case HostKey::Insert: return {0, 82};
    case HostKey::Delete: return {0, 83};
    default: break;
  }
  const int f = static_cast<int>(key) - static_cast<int>(HostKey::F1);
  return {0, static_cast<std::uint8_t>(59 + f)};
}

std::vector<std::uint8_t> TextCodes(std::string_view s) {
  std::vector<std::uint8_t> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    ++i;
    if (extra < 0) continue;
    char32_t c = extra == 0 ? b : static_cast<char32_t>(b & (0x3F >> extra));
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++i) {
      if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      c = c << 6 | (static_cast<unsigned char>(s[i]) & 0x3Fu);
    }
    if (!ok) continue;
    const int code = UnicodeToCp437(c);
    if (code >= 32 && code != 127) out.push_back(static_cast<std::uint8_t>(code));
  }
  return out;
}

bool PushKey(Machine& m, const std::vector<std::uint8_t>& codes) {
  if (codes.empty() || QueuedKeys(m.keys) >= kBiosKeyLimit) return false;
  m.keys.insert(m.keys.end(), codes.begin(), codes.end());
  return true;
}

bool MouseQueue::Move(Machine& m, int x, int y) {
  Queue(Change{false, x, y, 0});
  return Apply(m);
}

bool MouseQueue::Buttons(Machine& m, int mask) {
  Queue(Change{true, 0, 0, mask});
  return Apply(m);
}

void MouseQueue::Queue(const Change& c) {
  if (!queue_.empty() && !c.buttons && !queue_.back().buttons) {
    queue_.back() = c;
  } else if (queue_.size() < kMouseQueueLimit) {
    queue_.push_back(c);
  }
}

bool MouseQueue::Apply(Machine& m) {
  MouseDriver& d = m.mouse;
  bool changed = false;
  while (!queue_.empty()) {
    const Change& c = queue_.front();
    if (c.buttons) {
      if (!d.changeReported && !starvedRead_) break;
      if (c.mask != d.buttons) {
        d.buttons = c.mask;
        d.changeReported = false;
        changed = true;
      }
    } else {
      const int x = std::clamp(c.x, d.minX, std::max(d.minX, d.maxX));
      const int y = std::clamp(c.y, d.minY, std::max(d.minY, d.maxY));
      if (x != d.x || y != d.y) {
        d.x = x;
        d.y = y;
        changed = true;
      }
    }
    queue_.pop_front();
  }
  return changed;
}

}  // namespace platform

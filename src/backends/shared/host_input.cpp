// SPDX-License-Identifier: MIT
// Key codes, code page 437 text, the BIOS buffer and the mouse queue (see
// host_input.h).
#include "backends/shared/host_input.h"

#include <algorithm>

#include "platform/render.h"
#include "platform/utf8.h"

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

std::vector<std::uint8_t> TextCodes(std::string_view s) {
  std::vector<std::uint8_t> out;
  std::size_t i = 0;
  while (i < s.size()) {
    char32_t c = 0;
    if (!DecodeUtf8(s, i, c)) {
      ++i;  // a malformed byte is skipped, and so is each stray one after it
      continue;
    }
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

bool MouseQueue::ButtonsWaiting() const {
  for (const Change& c : queue_) {
    if (c.buttons) return true;
  }
  return false;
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

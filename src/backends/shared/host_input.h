// SPDX-License-Identifier: MIT
// What the window and the browser page share in feeding input to the
// machine: the keys without text as BIOS codes (the extended keys as 0 and
// their second code), typed text in code page 437, the BIOS buffer's 15
// places, and the queue that hands mouse changes to the driver so that a
// quick click between two status queries is never lost.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "platform/keys.h"
#include "platform/machine.h"

namespace platform {

// The keys that have no text, with their codes (KeyCodes, platform/keys.h).
// The keypad's cursor keys count as the cursor block when Num Lock is off
// (the window tells that itself; a browser reports them as the cursor keys
// already).
using HostKey = Key;

// The code page 437 codes of typed text (UTF-8): characters that code page
// 437 lacks, control characters and DEL give nothing; malformed bytes are
// skipped.
std::vector<std::uint8_t> TextCodes(std::string_view utf8);

// Puts one key's codes into the buffer unless its 15 places are taken (an
// extended key takes two entries but one place). False when dropped.
bool PushKey(Machine& m, const std::vector<std::uint8_t>& codes);

// Mouse changes on their way to the driver: moves replace each other, a
// button change waits until a status query has reported the one before
// (unless the program is blocked in a key read and cannot look).
class MouseQueue {
 public:
  // Each hands over at once what may go; true when the driver's state changed.
  bool Move(Machine& m, int x, int y);
  bool Buttons(Machine& m, int mask);
  bool Apply(Machine& m);
  // Whether the program is blocked in a key read with an empty buffer.
  void SetStarvedRead(bool starved) { starvedRead_ = starved; }
  // Whether a button change waits for the driver to report the one before.
  bool ButtonsWaiting() const;

 private:
  struct Change {
    bool buttons;  // a new button mask, otherwise a move
    int x, y, mask;
  };
  void Queue(const Change& c);

  std::deque<Change> queue_;
  bool starvedRead_ = false;
};

}  // namespace platform

// SPDX-License-Identifier: MIT
// The one wait loop of the window and the browser page, written over each
// backend's own wait primitives. A key read blocks until a key arrives
// (waking only for the cursor blink); a poll that finds something new, the
// two after it, one that follows a poll that waited, and a mouse status
// query with a button change queued return at once; otherwise it waits for input
// until the next second of the time of day or the poll cap, whichever is
// first, so the clock on the board ticks on time and nothing spins. Mouse
// changes reach the driver through the queue (host_input.h), and the host's
// button bits are kept here.
#pragma once

#include <cstdint>

#include "backends/shared/host_input.h"
#include "backends/shared/virtual_clock.h"
#include "platform/backend.h"
#include "platform/machine.h"

namespace platform {

// The mouse driver's button bits.
constexpr int kLeftButtonBit = 1, kRightButtonBit = 2, kMiddleButtonBit = 4;

// Milliseconds since 1970 by the host's wall clock.
std::int64_t WallMs();

// What a backend gives the wait loop.
class WaitPrimitives {
 public:
  virtual ~WaitPrimitives() = default;
  // The clock the waits run on, in milliseconds (steady, from the start).
  virtual std::int64_t WaitClockMs() = 0;
  // Waits for one event or until deadline on that clock (-1: no deadline),
  // waking also for the cursor blink; handles what came.
  virtual void WaitOnce(Machine& m, std::int64_t deadline) = 0;
  // Handles what has arrived without waiting.
  virtual void Pump(Machine&) {}
  // Shows the picture if it changed.
  virtual void PresentIfNeeded(Machine& m) = 0;
  // The program starts or stops waiting for a key with nothing typed.
  virtual void WaitingForKey(bool) {}
};

class WaitLoop {
 public:
  // The poll cap: how long a poll waits at the most.
  static constexpr std::int64_t kPollCapMs = 250;

  explicit WaitLoop(WaitPrimitives& backend) : backend_(backend) {}

  // Backend::Input and Backend::Sleep. With a virtual clock (the page's
  // ?clock=) polls and delays move it instead of waiting for the wall clock.
  void Input(Machine& m, Request why);
  void Sleep(Machine& m, int ms);
  void UseVirtualClock(VirtualClock* clock) { clock_ = clock; }

  // Input from the host. Each is true when the driver's state changed.
  bool Move(Machine& m, int x, int y) { return Took(mouse_.Move(m, x, y)); }
  bool Buttons(Machine& m, int mask) {
    buttons_ = mask;
    return Took(mouse_.Buttons(m, mask));
  }
  // A button goes down or up (bit: kLeftButtonBit...).
  bool Press(Machine& m, int bit, bool down) { return Buttons(m, down ? buttons_ | bit : buttons_ & ~bit); }
  // The host lost the focus: every button held is let go.
  bool ReleaseAll(Machine& m) { return buttons_ != 0 && Buttons(m, 0); }
  int ButtonsHeld() const { return buttons_; }
  // A key reached the buffer.
  void Arrived() { arrived_ = true; }

 private:
  bool Took(bool changed) {
    if (changed) arrived_ = true;
    return changed;
  }
  void ApplyMouseQueue(Machine& m) { Took(mouse_.Apply(m)); }

  WaitPrimitives& backend_;
  VirtualClock* clock_ = nullptr;
  MouseQueue mouse_;
  int buttons_ = 0;
  bool arrived_ = false;   // input reached the machine since the last poll returned
  static constexpr int kFreePollsAfterNews = 2;
  int freePolls_ = 0;      // how many of the next polls return at once
};

}  // namespace platform

// SPDX-License-Identifier: MIT
// The wait loop (see wait_loop.h).
#include "backends/shared/wait_loop.h"

#include <algorithm>
#include <chrono>

namespace platform {

std::int64_t WallMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void WaitLoop::Input(Machine& m, Request why) {
  WaitPrimitives& b = backend_;
  const bool read = why == Request::KeyRead || why == Request::LineInput;
  mouse_.SetStarvedRead(read && m.keys.empty());
  ApplyMouseQueue(m);
  b.Pump(m);
  if (read) {
    while (m.keys.empty()) {
      mouse_.SetStarvedRead(true);
      ApplyMouseQueue(m);
      b.PresentIfNeeded(m);
      if (!m.keys.empty()) break;
      b.WaitingForKey(true);
      b.WaitOnce(m, -1);
    }
    b.WaitingForKey(false);
    mouse_.SetStarvedRead(false);
    b.PresentIfNeeded(m);
    freePolls_ = 0;
    return;
  }
  mouse_.SetStarvedRead(false);
  if (clock_) {
    clock_->Pass(VirtualClock::kPollMs);
    b.PresentIfNeeded(m);
    if (!arrived_ && m.keys.empty()) b.WaitOnce(m, b.WaitClockMs() + VirtualClock::kPollMs);
    arrived_ = false;
    b.PresentIfNeeded(m);
    return;
  }
  // A press or release queued behind one the program has not yet seen goes
  // in after the status query that reports the one before, so that query
  // returns at once: a quick tap made during a delay, press and release,
  // places its card as soon as the delay ends. After a poll that found
  // something new the next two return at once too: a click wait that has
  // seen its press looks twice for a key before the card goes down, and
  // must not wait there for the release.
  const bool buttonsDue = why == Request::MouseStatus;
  if (arrived_ || freePolls_ > 0 || !m.keys.empty() || (buttonsDue && mouse_.ButtonsWaiting())) {
    if (arrived_) {
      freePolls_ = kFreePollsAfterNews;
    } else if (freePolls_ > 0) {
      --freePolls_;
    }
    arrived_ = false;
    b.PresentIfNeeded(m);
    return;
  }
  const std::int64_t untilSecond = 1000 - WallMs() % 1000 + 1;
  const std::int64_t deadline = b.WaitClockMs() + std::min(untilSecond, kPollCapMs);
  while (!arrived_ && !(buttonsDue && mouse_.ButtonsWaiting()) && b.WaitClockMs() < deadline) {
    b.PresentIfNeeded(m);
    b.WaitOnce(m, deadline);
    ApplyMouseQueue(m);
  }
  freePolls_ = arrived_ ? kFreePollsAfterNews : 1;
  arrived_ = false;
  b.PresentIfNeeded(m);
}

void WaitLoop::Sleep(Machine& m, int ms) {
  WaitPrimitives& b = backend_;
  if (clock_) clock_->Pass(ms);
  const std::int64_t deadline = b.WaitClockMs() + std::max(ms, 0);
  b.Pump(m);
  b.PresentIfNeeded(m);
  while (b.WaitClockMs() < deadline) {
    b.WaitOnce(m, deadline);
    b.PresentIfNeeded(m);
  }
}

}  // namespace platform

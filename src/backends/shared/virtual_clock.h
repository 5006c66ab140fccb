// SPDX-License-Identifier: MIT
// Virtual time: a run's clock that starts at a given date and time of day and
// moves only when told to (the program's delays, its polls, script waits).
// The headless backend runs on it always; the browser page does with ?clock=.
#pragma once

#include <cstdint>

#include "platform/backend.h"

namespace platform {

class VirtualClock {
 public:
  // How far one poll (a key-waiting test or a mouse status query) moves it.
  static constexpr std::int64_t kPollMs = 10;

  explicit VirtualClock(const DateTime& start);

  void Pass(std::int64_t ms) {
    if (ms > 0) nowMs_ += ms;
  }
  // Milliseconds since the start.
  std::int64_t NowMs() const { return nowMs_; }
  // The date and time of day now.
  DateTime Now() const;

 private:
  std::int64_t startMs_ = 0;  // the start, in milliseconds since 1970-01-01
  std::int64_t nowMs_ = 0;
};

}  // namespace platform

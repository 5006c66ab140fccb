// SPDX-License-Identifier: MIT
// A scripted stand-in for a backend in unit tests: keys queued up front,
// time that moves only by Sleep and by each poll.
#pragma once

#include <deque>
#include <stdexcept>

#include "platform/backend.h"

namespace testing_support {

// Thrown when the program would wait for input that the test did not give.
struct OutOfInput : std::runtime_error {
  OutOfInput() : std::runtime_error("out of input") {}
};

class FakeBackend : public platform::Backend {
 public:
  std::deque<std::uint8_t> pendingKeys;  // moved into the machine one per request
  bool displayOk = true;
  std::int64_t nowMs = 0;
  platform::DateTime start{};
  int tone = 0;
  int bells = 0;
  int polls = 0;

  bool OpenDisplay(platform::Machine&) override { return displayOk; }
  void Input(platform::Machine& m, platform::Request why) override {
    if (why == platform::Request::KeyPoll || why == platform::Request::MouseStatus) {
      ++polls;
      nowMs += 10;
    }
    if (m.keys.empty() && !pendingKeys.empty()) {
      m.keys.push_back(pendingKeys.front());
      pendingKeys.pop_front();
    }
    if ((why == platform::Request::KeyRead || why == platform::Request::LineInput) && m.keys.empty()) {
      throw OutOfInput();
    }
  }
  void Sleep(platform::Machine&, int ms) override { nowMs += ms; }
  std::int64_t NowMs() override { return nowMs; }
  platform::DateTime Now() override {
    platform::DateTime t = start;
    std::int64_t total = ((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.hundredths * 10 + nowMs;
    t.hundredths = static_cast<int>(total / 10 % 100);
    t.second = static_cast<int>(total / 1000 % 60);
    t.minute = static_cast<int>(total / 60000 % 60);
    t.hour = static_cast<int>(total / 3600000 % 24);
    return t;
  }
  void Tone(int hz) override { tone = hz; }
  void Bell() override { ++bells; }
};

}  // namespace testing_support

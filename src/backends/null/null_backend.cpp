// SPDX-License-Identifier: MIT
// The null backend: standard input as keys, real time, no picture, no sound.
#include "backends/null/null_backend.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/dos.h"

namespace platform {

namespace {

class NullBackend final : public Backend {
 public:
  bool OpenDisplay(Machine&) override { return false; }

  void Input(Machine& m, Request why) override {
    const bool read = why == Request::KeyRead || why == Request::LineInput;
    if (!m.keys.empty()) return;
    if (!ended_) {
      pollfd p{STDIN_FILENO, POLLIN, 0};
      if (::poll(&p, 1, read ? -1 : 10) > 0) {
        unsigned char c = 0;
        if (::read(STDIN_FILENO, &c, 1) == 1) {
          m.keys.push_back(c == '\n' ? 13 : c);
          return;
        }
        ended_ = true;
        endedAt_ = NowMs();
      }
      if (!ended_) return;
    }
    if (read || NowMs() - endedAt_ >= 5000) {
      std::fputs("quintgr: standard input has ended\n", stderr);
      Halt(1);
    }
    Sleep(m, 10);
  }

  void Sleep(Machine&, int ms) override {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }

  std::int64_t NowMs() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now() - start_).count();
  }

  DateTime Now() override { return LocalDateTime(); }
  void Tone(int) override {}
  void Bell() override {}

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  bool ended_ = false;
  std::int64_t endedAt_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeNullBackend() { return std::make_unique<NullBackend>(); }

}  // namespace platform

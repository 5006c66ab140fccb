// SPDX-License-Identifier: MIT
// The headless backend: no window, no sound, input from a parsed script and
// a virtual clock. Script events are applied only when the program asks for
// input, so a run depends on the script and the start time alone:
//   - shot and move always apply;
//   - a wait moves the clock and holds the rest of the script back until the
//     next request, so the program first runs on with the new time (unless
//     the program is blocked in a key read with an empty buffer);
//   - key and type wait for an empty keyboard buffer;
//   - down and up wait until a mouse status query has seen the previous
//     button change (or apply at once when no query could ever see it).
// Each poll lets 10 ms pass. A read that can never be answered, or 5 s of
// polling after the last event, ends the run with "end of script", code 3.
#include "backends/headless/headless.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "backends/headless/png_io.h"
#include "backends/shared/virtual_clock.h"
#include "platform/dos.h"
#include "platform/render.h"

namespace platform {

namespace {

constexpr std::int64_t kIdleLimitMs = 5000;

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(HeadlessConfig config) : config_(std::move(config)), clock_(config_.start) {}

  bool OpenDisplay(Machine&) override { return true; }

  void Input(Machine& m, Request why) override {
    const bool read = why == Request::KeyRead || why == Request::LineInput;
    Apply(m, read);
    if (read) {
      if (m.keys.empty()) EndRun();
      return;
    }
    clock_.Pass(VirtualClock::kPollMs);
    if (clock_.NowMs() - lastEventMs_ >= kIdleLimitMs) EndRun();
  }

  void Sleep(Machine&, int ms) override { clock_.Pass(ms); }

  std::int64_t NowMs() override { return clock_.NowMs(); }

  DateTime Now() override { return clock_.Now(); }

  void Tone(int) override {}
  void Bell() override {}
  void SetTitle(const std::string& title) override { title_ = title; }

 private:
  // Applies events from the next one on until one has to wait.
  void Apply(Machine& m, bool read) {
    while (next_ < config_.events.size()) {
      const ScriptEvent& e = config_.events[next_];
      const bool starved = read && m.keys.empty();
      switch (e.kind) {
        case ScriptEvent::Shot:
          WriteShot(m, e.name);
          break;
        case ScriptEvent::Move:
          if (m.mouse.installed) {
            m.mouse.x = std::clamp(e.x, m.mouse.minX, std::max(m.mouse.minX, m.mouse.maxX));
            m.mouse.y = std::clamp(e.y, m.mouse.minY, std::max(m.mouse.minY, m.mouse.maxY));
            m.Changed();
          }
          break;
        case ScriptEvent::Wait:
          clock_.Pass(e.ms);
          Applied();
          if (!starved) return;
          continue;
        case ScriptEvent::Key:
        case ScriptEvent::Type:
          if (!m.keys.empty()) return;
          m.keys.insert(m.keys.end(), e.codes.begin(), e.codes.end());
          break;
        case ScriptEvent::Down:
        case ScriptEvent::Up:
          if (m.mouse.installed) {
            if (!m.mouse.changeReported && !starved) return;
            if (e.kind == ScriptEvent::Down) {
              m.mouse.buttons |= e.buttons;
            } else {
              m.mouse.buttons &= ~e.buttons;
            }
            m.mouse.changeReported = false;
          }
          break;
      }
      Applied();
    }
  }

  void Applied() {
    ++next_;
    lastEventMs_ = clock_.NowMs();
  }

  void WriteShot(const Machine& m, const std::string& name) {
    const std::string base = (config_.dumpDir.empty() ? std::string(".") : config_.dumpDir) + "/" + name;
    // The window's title goes with the picture when the game has set one
    // of its own (a deal, a challenge, a replay, a result).
    const std::string title = title_ == kPlainTitle ? "" : title_;
    if (!WriteIndexedPng(base + ".png", kScreenWidth, kScreenHeight, RenderScreen(m), title)) {
      std::fprintf(stderr, "quintgr: cannot write %s.png\n", base.c_str());
    }
    if (m.mode == ScreenMode::Text) {
      std::ofstream f(base + ".txt", std::ios::binary | std::ios::trunc);
      f << TextScreenUtf8(m);
      f.flush();
      if (!f) std::fprintf(stderr, "quintgr: cannot write %s.txt\n", base.c_str());
    }
  }

  [[noreturn]] void EndRun() {
    Transcript("end of script");
    Halt(3);
  }

  static constexpr const char* kPlainTitle = "Quintagridell";
  HeadlessConfig config_;
  std::string title_ = kPlainTitle;
  std::size_t next_ = 0;
  VirtualClock clock_;
  std::int64_t lastEventMs_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(HeadlessConfig config) {
  return std::make_unique<HeadlessBackend>(std::move(config));
}

}  // namespace platform

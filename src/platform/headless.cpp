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
#include "platform/headless.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "platform/dos.h"
#include "platform/png_io.h"
#include "platform/render.h"

namespace platform {

namespace {

constexpr std::int64_t kPollMs = 10;
constexpr std::int64_t kIdleLimitMs = 5000;

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(HeadlessConfig config) : config_(std::move(config)) {
    const DateTime& s = config_.start;
    startMs_ = ((DaysFromCivil(s.year, s.month, s.day) * 24 + s.hour) * 60 + s.minute) * 60000 +
               std::int64_t{s.second} * 1000 + std::int64_t{s.hundredths} * 10;
  }

  bool OpenDisplay(Machine&) override { return true; }

  void Input(Machine& m, Request why) override {
    const bool read = why == Request::KeyRead || why == Request::LineInput;
    Apply(m, read);
    if (read) {
      if (m.keys.empty()) EndRun();
      return;
    }
    nowMs_ += kPollMs;
    if (nowMs_ - lastEventMs_ >= kIdleLimitMs) EndRun();
  }

  void Sleep(Machine&, int ms) override { nowMs_ += std::max(ms, 0); }

  std::int64_t NowMs() override { return nowMs_; }

  DateTime Now() override {
    const std::int64_t total = startMs_ + nowMs_;
    const std::int64_t days = FloorDiv(total, 86400000);
    const std::int64_t ms = total - days * 86400000;
    DateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(ms / 3600000);
    t.minute = static_cast<int>(ms / 60000 % 60);
    t.second = static_cast<int>(ms / 1000 % 60);
    t.hundredths = static_cast<int>(ms / 10 % 100);
    t.dayOfWeek = static_cast<int>((days % 7 + 11) % 7);  // 1970-01-01 was a Thursday
    return t;
  }

  void Tone(int) override {}
  void Bell() override {}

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
          nowMs_ += e.ms;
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
    lastEventMs_ = nowMs_;
  }

  void WriteShot(const Machine& m, const std::string& name) {
    const std::string base = (config_.dumpDir.empty() ? std::string(".") : config_.dumpDir) + "/" + name;
    if (!WriteIndexedPng(base + ".png", kScreenWidth, kScreenHeight, RenderScreen(m))) {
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

  HeadlessConfig config_;
  std::size_t next_ = 0;
  std::int64_t nowMs_ = 0;
  std::int64_t lastEventMs_ = 0;
  std::int64_t startMs_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(HeadlessConfig config) {
  return std::make_unique<HeadlessBackend>(std::move(config));
}

}  // namespace platform

// SPDX-License-Identifier: MIT
// The window backend: the window (sdl_window.*) shows the emulated machine,
// its events (sdl_input.*) feed the machine's keyboard and mouse, and the
// speaker (sdl_speaker.*) plays through SDL audio. Here they are tied to the
// machine's calls and the one wait loop.
//
// Waiting: nothing spins. A key read blocks on the event queue (waking only
// for the cursor blink); a poll that finds nothing new blocks until an event
// or the next whole second of the clock (capped at 250 ms), every other poll
// returns at once, so a program that polls in a loop still sees its clock
// tick on time. Closing the window ends the program with code 0 wherever it
// waits.
//
// The window opens at the first OpenDisplay, Input or Sleep. When none can
// be opened, the program ends as the graphics layer does without a display.
#include "backends/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "backends/sdl/sdl_input.h"
#include "backends/sdl/sdl_speaker.h"
#include "backends/sdl/sdl_window.h"
#include "backends/shared/present.h"
#include "backends/shared/wait_loop.h"
#include "platform/dos.h"

namespace platform {

namespace {

constexpr char kBgiError[] = "BGI Error: Graphics not initialized (use InitGraph)";

class SdlBackend final : public Backend, private WaitPrimitives {
 public:
  explicit SdlBackend(SdlConfig config)
      : window_(config.scale, config.fullscreen), speaker_(config.mute), start_(std::chrono::steady_clock::now()) {}

  bool OpenDisplay(Machine&) override { return window_.Open(); }

  void Input(Machine& m, Request why) override {
    RequireWindow();
    loop_.Input(m, why);
  }

  void Sleep(Machine& m, int ms) override {
    RequireWindow();
    loop_.Sleep(m, ms);
  }

  std::int64_t NowMs() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now() - start_).count();
  }

  DateTime Now() override { return LocalDateTime(); }

  void Tone(int hz) override { speaker_.Tone(hz, NowMs()); }
  void Bell() override { speaker_.Bell(NowMs()); }

  void PointerPlaced(int x, int y) override { window_.PlacePointer(x, y); }

  void SetTitle(const std::string& title) override { window_.SetTitle(title); }

 private:
  // Input and Sleep need the window; without one the program ends as it does
  // when the graphics layer finds no display.
  void RequireWindow() {
    if (window_.Open()) return;
    std::printf("%s\n", kBgiError);
    Halt(1);
  }

  std::int64_t WaitClockMs() override { return NowMs(); }

  void PresentIfNeeded(Machine& m) override { window_.PresentIfNeeded(m, CursorBlinkOn(NowMs())); }

  void Pump(Machine& m) override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) input_.Handle(m, e);
  }

  // Blocks for one event, or until deadline (steady ms; -1 for none), waking
  // also for the cursor blink and to close an idle sound device.
  void WaitOnce(Machine& m, std::int64_t deadline) override {
    const std::int64_t now = NowMs();
    std::int64_t due = deadline;
    auto earliest = [&due](std::int64_t t) {
      if (t >= 0 && (due < 0 || t < due)) due = t;
    };
    if (m.mode == ScreenMode::Text) earliest((now / kCursorBlinkMs + 1) * kCursorBlinkMs);
    earliest(speaker_.CloseDueMs());
    SDL_Event e;
    int got = 0;
    if (due < 0) {
      got = SDL_WaitEvent(&e);
    } else if (due > now) {
      got = SDL_WaitEventTimeout(&e, static_cast<int>(std::min<std::int64_t>(due - now, 1 << 30)));
    } else {
      got = SDL_PollEvent(&e);
    }
    if (got) {
      input_.Handle(m, e);
      Pump(m);
    }
    speaker_.CloseIfIdle(NowMs());
  }

  // First, so that SDL shuts down only after the window and the speaker.
  struct QuitSdlLast {
    ~QuitSdlLast() { SDL_Quit(); }
  } quitLast_;
  SdlWindow window_;
  SdlSpeaker speaker_;
  std::chrono::steady_clock::time_point start_;
  WaitLoop loop_{*this};
  SdlInput input_{window_, loop_};
};

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(SdlConfig config) { return std::make_unique<SdlBackend>(config); }

}  // namespace platform

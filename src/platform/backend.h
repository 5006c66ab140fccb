// SPDX-License-Identifier: MIT
// What a backend does for the emulated machine, and nothing more: show the
// picture, deliver input, tell the time, pass time, and drive the speaker.
// The implementations live in src/backends, one folder each (the window,
// the browser page, the headless script player, the null backend); the
// platform reaches them only through this interface.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/machine.h"

namespace platform {

// Why the program asks for input. The headless script player applies its
// events differently for each (see backends/headless/headless.cpp); the
// window only blocks for the two reads that must wait for a key.
enum class Request { KeyRead, KeyPoll, LineInput, MouseStatus };

struct DateTime {
  int year = 1990, month = 6, day = 5;
  int hour = 0, minute = 0, second = 0, hundredths = 0;
  int dayOfWeek = 2;  // 0 Sunday
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Prepares the display for the graphics mode; false when no picture can be
  // shown (no window could be opened). A backend may open its window earlier,
  // at the first input request on the text screen.
  virtual bool OpenDisplay(Machine& m) = 0;

  // The program asks for input. Deliver what has arrived into the machine's
  // keyboard buffer and mouse driver, and show the picture if it changed.
  // For KeyRead and LineInput with an empty keyboard buffer, block until a key
  // arrives (or end the run). Polls return at once or after a short block.
  virtual void Input(Machine& m, Request why) = 0;

  // Delay: let ms milliseconds pass; keys typed meanwhile stay queued.
  virtual void Sleep(Machine& m, int ms) = 0;

  // Milliseconds since the start of the run (virtual in headless runs).
  virtual std::int64_t NowMs() = 0;
  // The date and time of day now.
  virtual DateTime Now() = 0;

  // The speaker: a square wave at hz, or silence for 0.
  virtual void Tone(int hz) = 0;
  // The console bell.
  virtual void Bell() = 0;

  // The program placed the mouse pointer (mouse function 4).
  virtual void PointerPlaced(int /*x*/, int /*y*/) {}

  // The program waits for a yes/no answer, or no longer (AwaitingAnswer).
  virtual void AwaitingAnswer(bool /*waiting*/) {}

  // The window's title (UTF-8), outside the picture (SetWindowTitle).
  virtual void SetTitle(const std::string& /*title*/) {}
};

// The real date and local time of day now.
DateTime LocalDateTime();

void SetBackend(std::unique_ptr<Backend> backend);
Backend& TheBackend();

// The platform transcript of --log: one line per event.
void OpenTranscript(const std::string& path);
void Transcript(const std::string& line);

}  // namespace platform

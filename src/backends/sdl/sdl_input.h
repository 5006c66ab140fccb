// SPDX-License-Identifier: MIT
// The window's events turned into the machine's input. Text input is mapped
// from Unicode to code page 437; the keys with no text become the BIOS codes
// (extended keys as 0 then the scan code); the keyboard buffer holds 15 keys,
// like the BIOS's. Mouse events go to the driver through the wait loop,
// which holds a button change back until a status query has seen the one
// before, so a quick click between two polls is never lost. Alt+Enter
// toggles full screen; closing the window ends the program with code 0.
#pragma once

#include <SDL.h>

#include <optional>

#include "backends/sdl/sdl_window.h"
#include "backends/shared/host_input.h"
#include "backends/shared/wait_loop.h"
#include "platform/machine.h"

namespace platform {

// The key of a key press that has no text, if it is one the machine knows.
std::optional<HostKey> KeyOf(const SDL_Keysym& k);

class SdlInput {
 public:
  SdlInput(SdlWindow& window, WaitLoop& loop) : window_(window), loop_(loop) {}

  // Handles one event of the window's queue.
  void Handle(Machine& m, const SDL_Event& e);

 private:
  void Push(Machine& m, const std::vector<std::uint8_t>& codes);
  void QueueMove(Machine& m, int wx, int wy);

  SdlWindow& window_;
  WaitLoop& loop_;
  bool swallowText_ = false;  // the text of Alt+Enter
};

}  // namespace platform

// SPDX-License-Identifier: MIT
// What a run is asked to do: one struct, filled from the command line (or
// the page's address) by the options table in options.cpp and handed down
// to the start-up, the game loop and the computer's turn. Nothing of it is
// kept in a global.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ai/computer_player.h"
#include "platform/backend.h"

namespace quintgr {

struct Settings {
  bool help = false, version = false;
  bool noMouse = false, mute = false, fullscreen = false, headless = false;
  int scale = 2;
  std::string script, dump = ".", log;
  std::optional<platform::DateTime> clock;
  std::optional<ai::Level> computer;  // --computer: player 2 is the computer
  std::int32_t deal = 0;              // --deal: the first game's deal number; 0 for the time of day
  std::vector<std::string> positional;
  // Not an option: QUINTGR_AI_WORK, the share (1..100) of its level's work
  // the computer does, so that tests of whole games stay quick.
  int computerWorkPercent = 100;
};

}  // namespace quintgr

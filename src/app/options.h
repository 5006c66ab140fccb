// The command line: options first (each beginning with --), then the card
// image file and the score-table file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ai/computer_player.h"
#include "platform/backend.h"

namespace quintgr {

struct Options {
  bool help = false, version = false;
  bool noMouse = false, mute = false, fullscreen = false, headless = false;
  int scale = 2;
  std::string script, dump = ".", log;
  std::optional<platform::DateTime> clock;
  std::optional<ai::Level> computer;  // --computer: player 2 is the computer
  std::int32_t deal = 0;              // --deal: the first game's deal number; 0 for the time of day
  std::vector<std::string> positional;
};

// False with a one-line message in error for an unknown option or bad value.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);
std::string UsageText();

}  // namespace quintgr

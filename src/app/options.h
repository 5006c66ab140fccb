// The command line: options first (each beginning with --), then the card
// image file and the score-table file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ai/computer_player.h"
#include "game/game_record.h"
#include "platform/backend.h"

namespace quintgr {

struct Options {
  bool help = false, version = false;
  bool noMouse = false, mute = false, fullscreen = false, headless = false;
  int scale = 2;
  std::string script, dump = ".", log;
  std::optional<platform::DateTime> clock;
  std::optional<ai::Level> computer;     // --computer: player 2 is the computer
  std::int32_t deal = 0;                 // --deal: the first game's deal number; 0 for the time of day
  bool dealToday = false;                // --deal=today: the date's number, YYYYMMDD
  std::string history;                   // --history: the game history file instead of the default one
  bool noHistory = false;                // --no-history
  std::optional<int> games;              // --games[=N]: print the last N games and end
  std::optional<PlayerGame> against;     // --against=CODE: player 2 plays this recorded game
  std::optional<PlayerGame> replayCode;  // --replay=CODE
  int replayNumber = 0;                  // --replay=N: the Nth last game of the history
  std::vector<std::string> positional;
};

// False with a one-line message in error for an unknown option or bad value.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);
std::string UsageText();

}  // namespace quintgr

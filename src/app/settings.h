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
#include "game/game_record.h"
#include "platform/backend.h"

namespace quintgr {

struct Settings {
  bool help = false, version = false;
  bool noMouse = false, mute = false, fullscreen = false, headless = false;
  bool fromMenu = false;  // --from-menu: errors and warnings in a message box too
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
  std::optional<PlayerGame> reviewCode;  // --review=CODE
  int reviewNumber = 0;                  // --review=N: the Nth last game of the history
  std::optional<std::string> stats;      // --stats[=NAME]: each person's record ("" for all)
  bool hints = false;                    // --hints: ? marks the hard computer's cell in a turn
  std::vector<std::string> positional;
  // Not an option: QUINTGR_AI_WORK, the share (1..100) of its level's work
  // the computer does, so that tests of whole games stay quick.
  int computerWorkPercent = 100;
  // Not an option: QUINTGR_AI_THREADS, the cores the computer's work is
  // spread over (0: the machine's, at most 8); its choices do not depend on it.
  int computerThreads = 0;
  // Not an option: the game --replay plays back, the code's or the one read
  // from the history at start (startup.h: FindReplay); a code's fills one side.
  std::optional<GameRecord> replay;
  bool replayOneSide = false;
};

}  // namespace quintgr

// SPDX-License-Identifier: MIT
// The computer's turn as player 2 (--computer), beside the person's turn input.
#pragma once

#include <cstdint>

#include "ai/computer_player.h"

namespace quintgr {

// How the computer plays this run (from the settings).
struct ComputerSetup {
  ai::Level level = ai::Level::Normal;
  int workPercent = 100;  // share of the level's fixed counts, 1..100
  // True in the window: the computer thinks on a worker thread while the
  // program waits in short delays, so the window stays alive and keys typed
  // meanwhile stay queued. False headless: the program waits for it without
  // letting any time pass, so thinking takes no virtual time.
  bool thinksAside = true;
};
// The game's own seed: the generator's state after the shuffle, a function
// of the shuffle's seed (the time of day or the deal number) alone.
extern std::uint64_t GameSeed;

// Starts learning or loading what the computer needs for ScoreTable; called
// once at start-up, after the points file is read, with the setup its turns
// keep. Its first turn waits for it.
void PrepareComputerPlayer(const ComputerSetup& setup);
// Chooses an empty cell of player 2's grid for CurrentImage: sets
// CellColumn, CellRow and CellChosen as the person's turn input does.
void PickCellByComputer();
// About half a second after its placement, so the player sees where it went.
// In mouse play the pointer is shown and the clock runs, as while it thinks.
void ComputerPause();

}  // namespace quintgr

// SPDX-License-Identifier: MIT
// The computer's turn as player 2 (--computer), beside the person's turn input.
#pragma once

#include "flow/turn_state.h"

namespace quintgr {

// Starts learning or loading what the computer needs for ScoreTable; called
// once at start-up, after the points file is read, with the setup its turns
// are given. Its first turn waits for it.
void PrepareComputerPlayer(const ComputerSetup& setup);
// Chooses an empty cell of player 2's grid for CurrentImage: sets
// CellColumn, CellRow and CellChosen as the person's turn input does.
void PickCellByComputer(const ComputerSetup& setup);
// About half a second after its placement, so the player sees where it went.
// In mouse play the pointer is shown and the clock runs, as while it thinks.
void ComputerPause();
// Waits for the computer's work started last (computer_work.h): with
// thinksAside (the window) in short delays, the clock running in mouse
// play; otherwise at once, letting no time pass. The hints wait so too.
void FinishComputerWork(bool thinksAside);

}  // namespace quintgr

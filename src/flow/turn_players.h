// SPDX-License-Identifier: MIT
// Who places the card in each player's turn: a person (mouse or keyboard),
// the computer, or a recorded game (a challenge's opponent, or both sides
// of a replay). The game loop asks PickCell for the cell and AfterPlacement
// for what follows the placement, whoever plays.
#pragma once

#include "flow/turn_state.h"
#include "game/game_record.h"

namespace quintgr {

enum class TurnPlayer { Person, Computer, Recorded, Nobody };

// Who plays player's side in this run: player 2 the computer
// (plan.computer) or the recorded player (plan.against); both recorded in a
// replay (plan.replay), or player 1 alone when it replays a code: Nobody
// stands for the side left empty, as a game code holds one player's game.
TurnPlayer WhoPlays(const GamePlan& plan, int player);

// CurrentPlayer's cell for card TurnNumber: sets CellColumn, CellRow and
// CellChosen. Not called for Nobody. A recorded player places card k where
// its record placed it.
void PickCell(const GamePlan& plan, int player);
// The pause after a placement: the computer's, also taken by a recorded
// opponent, and in a replay, after each card both recorded players have
// placed, a second (a key or a click cuts it short; Esc ends the replay).
void AfterPlacement(const GamePlan& plan, int player);

}  // namespace quintgr

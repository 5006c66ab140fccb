// SPDX-License-Identifier: MIT
// Who places the card in each player's turn: a person (mouse or keyboard),
// the computer, or a recorded game (a challenge's opponent, or both sides
// of a replay). The game loop asks PickCell for the cell and AfterPlacement
// for what follows the placement, whoever plays.
#pragma once

#include <array>
#include <cstdint>

#include "flow/turn_state.h"
#include "game/game_record.h"

namespace quintgr {

enum class TurnPlayer { Person, Computer, Recorded, Nobody };

// Nobody stands for a side left empty: a replay of a game code, which holds
// one player's game, fills the left grid only.
extern std::array<TurnPlayer, 2> TurnPlayers;
// The cells a Recorded player places its cards in, card k at [k - 1].
extern std::array<Placements, 2> RecordedCells;
// A replay: after each card both recorded players have placed, a second
// passes (a key or a click cuts it short; Esc ends the replay).
extern bool Replaying;

// Who plays this run: player 2 the computer (plan.computer) or the recorded
// player (plan.against); both recorded in a replay (plan.replay), or player
// 1 alone when it replays a code.
void SetUpTurnPlayers(const GamePlan& plan);

// CurrentPlayer's cell for card TurnNumber: sets CellColumn, CellRow and
// CellChosen. Not called for Nobody.
void PickCell(int player);
// The pause after a placement: the computer's, also taken by a recorded
// opponent, and in a replay the second per card.
void AfterPlacement(int player);

}  // namespace quintgr

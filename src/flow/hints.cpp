// SPDX-License-Identifier: MIT
// The hint's cell comes from the hard level with the seed the game's
// computer has on this turn, so that it is the cell a review of the game
// names for the card (for a numbered deal). It is worked out where the
// computer's work runs (computer_work.h), and waited for as the computer's
// turn waits for its own (FinishComputerWork).
#include "flow/hints.h"

#include "flow/computer_turn.h"
#include "flow/computer_work.h"
#include "game/board.h"
#include "game/hands.h"
#include "screens/board_screen.h"

namespace quintgr {

namespace {

// The outlined cell, column 0 when none is shown.
int HintPlayer = 0, HintColumn = 0, HintRow = 0;

}  // namespace

void ShowHint(const HintSetup& setup) {
  if (HintColumn != 0) return;
  ai::Situation s;
  s.board = Board[static_cast<std::size_t>(CurrentPlayer)];
  s.card = CurrentImage;
  for (int t = 1; t <= TurnNumber; ++t) {
    s.dealt[static_cast<std::size_t>(ImageIndexOf(Deck[static_cast<std::size_t>(t)]))] = true;
  }
  s.table = ScoreTable;
  ai::ChoiceSettings settings;
  settings.level = ai::Level::Hard;
  settings.workPercent = setup.workPercent;
  settings.seed = ai::TurnSeed(GameSeed, TurnNumber);
  // The work before (the start-up's preparation) first, then the hint's.
  FinishComputerWork(setup.thinksAside);
  BeginChoosing(s, settings);
  FinishComputerWork(setup.thinksAside);
  const ai::Cell cell = WorkAnswer();
  const bool empty = cell.column >= 1 && cell.column <= 5 && cell.row >= 1 && cell.row <= 5 &&
                     s.board[static_cast<std::size_t>(cell.column)][static_cast<std::size_t>(cell.row)] == 0;
  if (!empty) return;  // the work failed: no hint, and nothing drawn
  HintsUsed[static_cast<std::size_t>(CurrentPlayer)] = true;
  HintPlayer = CurrentPlayer;
  HintColumn = cell.column;
  HintRow = cell.row;
  DrawHint(HintPlayer, HintColumn, HintRow);
}

void HideHint() {
  if (HintColumn == 0) return;
  DrawHint(HintPlayer, HintColumn, HintRow);
  HintColumn = 0;
}

}  // namespace quintgr

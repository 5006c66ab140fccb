// SPDX-License-Identifier: MIT
// The computer's turn as player 2. It sees what a person at the right grid
// would see: its own grid, the card, the cards dealt so far this game and the
// points table; its random numbers come from the game's seed and the turn
// number, so a game replays the same with the same shuffle.
//
// The choice runs aside (computer_work.h: a worker thread, or in the browser
// a Web Worker), one piece of work at a time: the start-up preparation, then
// one choice per turn. In the window and the page the program waits for it in
// short delays, which keep the picture painted and the program alive and
// leave typed keys queued; in mouse play the pointer is shown and the clock
// runs meanwhile, as in a person's turn. Headless the work is awaited at
// once: no virtual time passes while it thinks, and only the pause after the
// placement moves the clock.
#include "flow/computer_turn.h"

#include <algorithm>
#include <array>

#include "devices/clock.h"
#include "devices/mouse.h"
#include "flow/computer_work.h"
#include "flow/turn_state.h"
#include "game/board.h"
#include "game/hands.h"
#include "platform/crt.h"
#include "platform/dos.h"

namespace quintgr {

namespace {

constexpr int kThinkStepMs = 10;  // how often the window is served while it thinks
constexpr int kPauseMs = 500;


// Milliseconds to the next whole second of the time of day, at least 10.
int ToNextSecond() {
  const DosTime t = GetTime();
  return (100 - t.hundredths) * 10;
}

bool EmptyCell(int column, int row) {
  return column >= 1 && column <= 5 && row >= 1 && row <= 5 &&
         Board[1][static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] == 0;
}

}  // namespace

void PrepareComputerPlayer(const ComputerSetup& setup) {
  const PointsTable table = ScoreTable;
  // The built-in table's values come with the program; another table's are
  // learned now, with less effort when QUINTGR_AI_WORK asks for less.
  ai::LearnSettings learn;
  learn.workPercent = setup.workPercent;
  BeginPreparing(table, table == kBuiltInScoreTable, learn);
  if (!setup.thinksAside) FinishComputerWork(setup.thinksAside);
}

void PickCellByComputer(const ComputerSetup& setup) {
  ai::Situation s;
  s.board = Board[1];
  s.card = CurrentImage;
  for (int t = 1; t <= TurnNumber; ++t) {
    s.dealt[static_cast<std::size_t>(ImageIndexOf(Deck[static_cast<std::size_t>(t)]))] = true;
  }
  s.table = ScoreTable;
  ai::ChoiceSettings settings;
  settings.level = setup.level;
  settings.workPercent = setup.workPercent;
  settings.seed = ai::TurnSeed(GameSeed, TurnNumber);

  if (MousePresent) ShowPointer();
  FinishComputerWork(setup.thinksAside);  // the start-up preparation, on the first turn
  BeginChoosing(s, settings);
  FinishComputerWork(setup.thinksAside);
  const ai::Cell chosen = WorkAnswer();
  if (MousePresent) HidePointer();

  // Whatever it answers, the card goes into an empty cell of its own grid.
  CellColumn = chosen.column;
  CellRow = chosen.row;
  for (int k = 0; k < 25 && !EmptyCell(CellColumn, CellRow); ++k) {
    CellColumn = k / 5 + 1;
    CellRow = k % 5 + 1;
  }
  CellChosen = true;
}

void FinishComputerWork(bool thinksAside) {
  if (thinksAside) {
    while (!WorkDone()) {
      Delay(kThinkStepMs);
      if (MousePresent) UpdateClock(false);
    }
  }
  AwaitWork();
}

void ComputerPause() {
  if (!MousePresent) {
    Delay(kPauseMs);
    return;
  }
  ShowPointer();
  for (int left = kPauseMs; left > 0;) {
    const int step = std::min(left, ToNextSecond());
    Delay(step);
    left -= step;
    UpdateClock(false);
  }
  HidePointer();
}

}  // namespace quintgr

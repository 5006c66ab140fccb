// SPDX-License-Identifier: MIT
// The players behind the turns; see turn_players.h.
#include "flow/turn_players.h"

#include <algorithm>

#include "devices/clock.h"
#include "devices/mouse.h"
#include "flow/computer_turn.h"
#include "flow/turn_input.h"
#include "flow/turn_state.h"
#include "platform/crt.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/keys.h"

namespace quintgr {

namespace {

constexpr int kReplayCardMs = 1000;
constexpr int kReplayStepMs = 50;

void PickRecordedCell(const GamePlan& plan, int player) {
  const Placements& cells = plan.replay ? plan.replay->players[static_cast<std::size_t>(player)].cells
                                        : plan.against->player.cells;
  const std::uint8_t cell = cells[static_cast<std::size_t>(TurnNumber - 1)];
  CellColumn = PlacementColumn(cell);
  CellRow = PlacementRow(cell);
  CellChosen = true;
}

int TimeOfDayMs() {
  const DosTime t = GetTime();
  return ((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.hundredths * 10;
}

// A second by the clock, in short steps that look for a key or a button; the
// clock box runs meanwhile in mouse play. One key (both codes of an extended
// key) ends the wait and is used up, so it does not reach the end notice.
void ReplayPause() {
  constexpr int kDayMs = 24 * 60 * 60 * 1000;
  const int start = TimeOfDayMs();
  while ((TimeOfDayMs() - start + kDayMs) % kDayMs < kReplayCardMs) {
    if (KeyPressed()) {
      const std::uint8_t key = ReadKey();
      if (key == 0) ReadKey();
      if (key == platform::keycode::kEscape) {
        CloseGraph();
        Halt(0);
      }
      return;
    }
    if (MousePresent) {
      int x = 0, y = 0, left = 0, right = 0;
      MouseStatus(x, y, left, right);
      if (left == 1 || right == 1) return;
      UpdateClock(false);
    }
    Delay(kReplayStepMs);
  }
}

bool LastOfTurn(const GamePlan& plan, int player) {
  return player == 1 || WhoPlays(plan, 1) == TurnPlayer::Nobody;
}

}  // namespace

TurnPlayer WhoPlays(const GamePlan& plan, int player) {
  if (plan.replay) return player == 1 && plan.replayOneSide ? TurnPlayer::Nobody : TurnPlayer::Recorded;
  if (player == 0) return TurnPlayer::Person;
  if (plan.against) return TurnPlayer::Recorded;
  return plan.computer ? TurnPlayer::Computer : TurnPlayer::Person;
}

void PickCell(const GamePlan& plan, int player) {
  CellChosen = false;
  switch (WhoPlays(plan, player)) {
    case TurnPlayer::Computer:
      PickCellByComputer(*plan.computer);
      break;
    case TurnPlayer::Recorded:
      PickRecordedCell(plan, player);
      break;
    case TurnPlayer::Person:
      if (MousePresent) {
        PickCellByMouse(plan.hints ? &*plan.hints : nullptr);
      } else {
        PickCellByKeys(plan.hints ? &*plan.hints : nullptr);
      }
      break;
    case TurnPlayer::Nobody:
      break;
  }
}

void AfterPlacement(const GamePlan& plan, int player) {
  const TurnPlayer who = WhoPlays(plan, player);
  if (plan.replay) {
    if (LastOfTurn(plan, player)) ReplayPause();
  } else if (who == TurnPlayer::Computer || who == TurnPlayer::Recorded) {
    ComputerPause();
  }
}

}  // namespace quintgr

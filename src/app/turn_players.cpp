// The players behind the turns; see turn_players.h.
#include "app/turn_players.h"

#include <algorithm>

#include "app/computer_turn.h"
#include "app/game_loop.h"
#include "app/startup.h"
#include "app/turn_input.h"
#include "devices/clock.h"
#include "devices/mouse.h"
#include "platform/crt.h"
#include "platform/dos.h"
#include "platform/graph.h"

namespace quintgr {

std::array<TurnPlayer, 2> TurnPlayers = {TurnPlayer::Person, TurnPlayer::Person};
std::array<Placements, 2> RecordedCells{};
bool Replaying = false;

namespace {

constexpr int kReplayCardMs = 1000;
constexpr int kReplayStepMs = 50;
constexpr std::uint8_t EscapeKey = 27;

void PickRecordedCell(int player) {
  const std::uint8_t cell = RecordedCells[static_cast<std::size_t>(player)][static_cast<std::size_t>(TurnNumber - 1)];
  CellColumn = PlacementColumn(cell);
  CellRow = PlacementRow(cell);
  CellChosen = true;
}

// Up to a second, in short steps that look for a key or a button; the
// clock runs meanwhile in mouse play. Keys are used up here, so none of
// them reaches the end notice.
void ReplayPause() {
  for (int waited = 0; waited < kReplayCardMs; waited += kReplayStepMs) {
    bool skip = false;
    while (KeyPressed()) {
      if (ReadKey() == EscapeKey) {
        CloseGraph();
        Halt(0);
      }
      skip = true;
    }
    if (MousePresent) {
      int x = 0, y = 0, left = 0, right = 0;
      MouseStatus(x, y, left, right);
      skip = skip || left == 1 || right == 1;
    }
    if (skip) return;
    Delay(kReplayStepMs);
    if (MousePresent) UpdateClock(false);
  }
}

bool LastOfTurn(int player) { return player == 1 || TurnPlayers[1] == TurnPlayer::Nobody; }

}  // namespace

void PickCell(int player) {
  CellChosen = false;
  switch (TurnPlayers[static_cast<std::size_t>(player)]) {
    case TurnPlayer::Computer:
      PickCellByComputer();
      break;
    case TurnPlayer::Recorded:
      PickRecordedCell(player);
      break;
    case TurnPlayer::Person:
      if (MousePresent) {
        PickCellByMouse();
      } else {
        PickCellByKeys();
      }
      break;
    case TurnPlayer::Nobody:
      break;
  }
}

void AfterPlacement(int player) {
  const TurnPlayer who = TurnPlayers[static_cast<std::size_t>(player)];
  if (Replaying) {
    if (LastOfTurn(player)) ReplayPause();
  } else if (who == TurnPlayer::Computer || who == TurnPlayer::Recorded) {
    ComputerPause();
  }
}

}  // namespace quintgr

// SPDX-License-Identifier: MIT
// The computer's turn on the emulated machine with the fake backend: it fills
// an empty cell of player 2's grid, headless without letting virtual time
// pass, and the pause after its placement lasts half a second, with the
// pointer shown and the clock running in mouse play only.
#include "flow/computer_turn.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "devices/clock.h"
#include "devices/mouse.h"
#include "fixtures.h"
#include "flow/game_loop.h"
#include "game/board.h"
#include "game/hands.h"
#include "platform/graph.h"
#include "platform/machine.h"

namespace {

using namespace quintgr;

// Records whether the mouse pointer was shown at each delay.
class PointerBackend : public testing_support::FakeBackend {
 public:
  std::vector<bool> shownAtSleep;
  void Sleep(platform::Machine& m, int ms) override {
    shownAtSleep.push_back(m.mouse.showCount == 0);
    FakeBackend::Sleep(m, ms);
  }
};

class ComputerTurn : public ::testing::Test {
 protected:
  void SetUp() override {
    backend_ = &testing_support::InstallGraphicsBackend<PointerBackend>();
    InitClock();
    MouseReset();
    ClearBoards();
    ScoreTable = kBuiltInScoreTable;
  }
  void TearDown() override {
    MousePresent = false;
    ClearBoards();
  }
  PointerBackend* backend_ = nullptr;
};

TEST_F(ComputerTurn, ItFillsTheEmptyCellAndThinksInNoVirtualTimeHeadless) {
  for (bool aside : {false, true}) {
    SCOPED_TRACE(aside ? "in the window" : "headless");
    ClearBoards();
    Deck = InitialDeck;
    TurnNumber = 25;
    CurrentImage = ImageIndexOf(Deck[25]);
    // Every other card of the deal fills player 2's grid but cell (4, 2).
    int t = 1;
    for (int c = 1; c <= 5; ++c) {
      for (int r = 1; r <= 5; ++r) {
        if (c != 4 || r != 2) Board[1][c][r] = ImageIndexOf(Deck[static_cast<std::size_t>(t++)]);
      }
    }
    ComputerSetup setup;
    setup.thinksAside = aside;
    backend_->nowMs = 0;
    PrepareComputerPlayer(setup);
    CellChosen = false;
    PickCellByComputer(setup);
    EXPECT_TRUE(CellChosen);
    EXPECT_EQ(CellColumn, 4);
    EXPECT_EQ(CellRow, 2);
    if (!aside) {
      EXPECT_EQ(backend_->nowMs, 0);
    }
  }
}

TEST_F(ComputerTurn, ThePauseIsHalfASecondAndRunsTheClockInMousePlay) {
  for (bool mouse : {true, false}) {
    SCOPED_TRACE(mouse ? "mouse" : "keyboard");
    backend_->start = platform::DateTime{1990, 6, 5, 10, 20, 15, 70, 2};
    backend_->nowMs = 0;
    backend_->shownAtSleep.clear();
    StartClock(465, 13, 17, 3, 4, false);
    ASSERT_EQ(LastSecond, 15u);
    MousePresent = mouse;
    ComputerPause();
    EXPECT_EQ(backend_->nowMs, 500);
    EXPECT_EQ(LastSecond, mouse ? 16u : 15u) << "10:20:15.70 plus half a second";
    ASSERT_FALSE(backend_->shownAtSleep.empty());
    for (bool shown : backend_->shownAtSleep) EXPECT_EQ(shown, mouse);
    EXPECT_EQ(platform::TheMachine().mouse.showCount, -1) << "the pointer is hidden again";
  }
}

}  // namespace

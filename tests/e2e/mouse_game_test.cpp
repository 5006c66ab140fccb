// SPDX-License-Identifier: MIT
// Mouse games played by the real program, headless: clicks on cells,
// refused clicks that beep, keys over cells that place cards, answers by
// clicking YES or NO and by letters, and games aborted by Escape or by both
// buttons, which must leave the high-score file as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e.h"

namespace {

using e2e::Cell;
using e2e::CellX;
using e2e::CellY;
using e2e::Count;
using e2e::Order;
using e2e::RowByRow;
using e2e::SameCard;

Cell Backwards(int k) { return {5 - k % 5, 5 - k / 5}; }

// A script with keys typed at a place and clicks on cells.
class Script : public e2e::Script {
 public:
  // A key typed with the pointer at (x, y). Each wait holds the rest of the
  // script back for one input request: the first two let a mouse status
  // query see the pointer's new place before the key comes, the others let
  // the click wait take the key before the next event (its look for a
  // second key would take a key that came next).
  Script& KeyAt(int x, int y, const std::string& key) {
    *this << "move " + std::to_string(x) + " " + std::to_string(y) << "wait 0" << "wait 0" << "key " + key;
    for (int i = 0; i < 6; ++i) *this << "wait 0";
    return *this;
  }
  Script& ClickCell(int player, Cell c) {
    Click(CellX(player, c.column) + 25, CellY(c.row) + 27);
    return *this;
  }
};

// The wait keeps the first click back until the game asks for it.
void NewPlayers(Script& s) { s << "type Ann" << "key Enter" << "type Bob" << "key Enter" << "wait 0"; }

// Both players' placements by clicks, with refused clicks and keys mixed in:
// 6 beeps a game.
void PlayGame(Script& s, Order first, Order second) {
  for (int k = 0; k < 25; ++k) {
    const Cell a = first(k), b = second(k);
    if (k == 0) {
      s.Click(14, 100).Click(400, 100).Click(160, 319, "right");  // frame lines, the other grid
    }
    if (k == 1) s.ClickCell(0, first(0));  // occupied
    if (k == 3) {
      // Space over a cell places the card; a key beside the grid beeps.
      s.KeyAt(300, 100, "Space");
      s.KeyAt(CellX(0, a.column) + 5, CellY(a.row) + 5, "Space");
    } else if (k == 4) {
      s.KeyAt(CellX(0, a.column) + 40, CellY(a.row) + 50, "Down");
    } else if (k == 5) {
      s.Click(CellX(0, a.column) + 25, CellY(a.row) + 27, "right");  // counts like the left one
    } else {
      s.ClickCell(0, a);
    }
    if (k == 0) s.ClickCell(0, first(0));  // the left grid for the second player
    if (k == 6) {
      s.KeyAt(CellX(1, b.column) + 49, CellY(b.row), "a");
    } else {
      s.ClickCell(1, b);
    }
  }
}

void ExpectGameOnScreen(const e2e::Shot& s, Order first, Order second) {
  for (int k = 0; k < 25; ++k) {
    const Cell a = first(k), b = second(k);
    EXPECT_TRUE(SameCard(s, CellX(0, a.column), CellY(a.row), CellX(1, b.column), CellY(b.row))) << "card " << k + 1;
  }
  const Cell last = first(24);
  EXPECT_TRUE(SameCard(s, CellX(0, last.column), CellY(last.row), 295, 146));
}

TEST(MouseGame, TwoGamesPlayedWithClicksAndAnswers) {
  const std::string dir = e2e::MakeGameDirWithPoints("mouse-games");
  Script s;
  NewPlayers(s);
  PlayGame(s, RowByRow, Backwards);
  s << "wait 60000";  // past midnight
  s.Shot("end1").Click(600, 10);                  // any click ends the notice
  s.Shot("again1") << "key y" << "wait 0";       // "Play again ?" by letter
  s.Click(500, 100).Click(319, 340);             // beside the buttons, then YES
  PlayGame(s, Backwards, RowByRow);
  s.Shot("end2") << "key Down" << "wait 0";      // a key ends the notice too
  s.Click(269, 340).Click(320, 345).Click(320, 344);  // the ring is ignored, then NO

  const e2e::RunResult run = e2e::RunGame(dir, {"--clock=1999-12-31T23:59:30"}, s.Text());
  ASSERT_EQ(run.exitCode, 0) << run.err << run.log;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Count(run.log, "pointer 320 220\n"), 2);
  EXPECT_EQ(Count(run.log, "beep\n"), 12);
  EXPECT_EQ(Count(run.log, "tone 500 50\ntone 1100 50\ntone 900 50\n"), 2);
  EXPECT_EQ(Count(run.log, "mode text\n"), 2);
  EXPECT_TRUE(run.log.ends_with("mode text\nexit 0\n")) << run.log;

  for (const char* name : {"end1", "end2"}) {
    SCOPED_TRACE(name);
    const e2e::Shot end = e2e::LoadShot(dir + "/" + name + ".png");
    ASSERT_EQ(end.error, "");
    if (std::string(name) == "end1") {
      ExpectGameOnScreen(end, RowByRow, Backwards);
    } else {
      ExpectGameOnScreen(end, Backwards, RowByRow);
    }
    EXPECT_EQ(end.At(0, 335), 1);
  }
  const e2e::Shot again = e2e::LoadShot(dir + "/again1.png");
  ASSERT_EQ(again.error, "");
  EXPECT_EQ(again.At(270, 334), 10);
  EXPECT_EQ(again.At(368, 344), 4);

  // The date of the run is the date at start-up, also after midnight.
  const std::string hi = e2e::ReadFile(dir + "/quintgr.hi");
  EXPECT_GE(Count(hi, " 31 DEC 1999 "), 1) << hi;
  EXPECT_EQ(Count(hi, "2000"), 0) << hi;
}

TEST(MouseGame, EscapeEndsTheGameAndWritesNoHighScores) {
  const std::string dir = e2e::MakeGameDirWithPoints("mouse-escape");
  Script s;
  NewPlayers(s);
  s.ClickCell(0, {1, 1}).ClickCell(1, {1, 1});
  s.KeyAt(300, 300, "Esc");  // wherever the pointer is, without a question
  const e2e::RunResult run = e2e::RunGame(dir, {}, s.Text());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(run.log.ends_with("mode text\nexit 0\n")) << run.log;
  EXPECT_EQ(Count(run.log, "tone"), 0);
  EXPECT_FALSE(e2e::FileExists(dir + "/quintgr.hi"));
}

TEST(MouseGame, BothButtonsEndTheGameAndLeaveTheHighScoresAlone) {
  const std::string dir = e2e::MakeGameDirWithPoints("mouse-both");
  const std::string before = "120  1 JAN 1990 Zed\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";
  e2e::WriteFile(dir + "/quintgr.hi", before);
  Script s;
  NewPlayers(s);
  s.ClickCell(0, {3, 3});
  s << "move 500 200" << "down both";
  const e2e::RunResult run = e2e::RunGame(dir, {}, s.Text());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(run.log.ends_with("mode text\nexit 0\n")) << run.log;
  EXPECT_EQ(e2e::ReadFile(dir + "/quintgr.hi"), before);
}

TEST(MouseGame, WithoutADriverClicksChangeNothing) {
  // --no-mouse: the script's clicks are not seen, the keyboard plays.
  const std::string dir = e2e::MakeGameDirWithPoints("no-driver");
  Script s;
  NewPlayers(s);
  s.ClickCell(0, {1, 1}) << "key Enter";
  s.Shot("placed");
  const e2e::RunResult run = e2e::RunGame(dir, {"--no-mouse"}, s.Text());
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(Count(run.log, "pointer"), 0);
  const e2e::Shot placed = e2e::LoadShot(dir + "/placed.png");
  ASSERT_EQ(placed.error, "");
  EXPECT_TRUE(SameCard(placed, CellX(0, 3), CellY(3), 295, 146));
}

}  // namespace

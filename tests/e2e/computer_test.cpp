// SPDX-License-Identifier: MIT
// Games against the computer (--computer) and numbered deals (--deal), played
// by the real program headless: player 1's keys and clicks in, screen files,
// the transcript and the high-score file out. The computer does a small
// share of its work (QUINTGR_AI_WORK) so that whole games stay quick in the
// sanitized build; which cells it picks is its own business, so the tests
// read them back from the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e.h"

namespace {

using e2e::Cell;
using e2e::CellX;
using e2e::CellY;
using e2e::Count;
using e2e::RowByRow;
using e2e::SameCard;
using e2e::SplitLines;

constexpr char kClock[] = "--clock=1990-06-05T10:00:00";

class ComputerGame : public ::testing::Test {
 protected:
  void SetUp() override { setenv("QUINTGR_AI_WORK", "2", 1); }
  void TearDown() override { unsetenv("QUINTGR_AI_WORK"); }
};

bool EmptyCell(const e2e::Shot& s, int player, Cell c) {
  for (int y = 0; y < 55; ++y) {
    for (int x = 0; x < 50; ++x) {
      if (s.At(CellX(player, c.column) + x, CellY(c.row) + y) != 1) return false;
    }
  }
  return true;
}

int CardsOn(const e2e::Shot& s, int player) {
  int n = 0;
  for (int k = 0; k < 25; ++k) n += EmptyCell(s, player, RowByRow(k)) ? 0 : 1;
  return n;
}

// Where the card of each left cell stands on the right grid: one cell each,
// or an empty list when some card is missing or doubled.
std::vector<Cell> RightCellsOfLeftCards(const e2e::Shot& s) {
  std::vector<Cell> found;
  for (int k = 0; k < 25; ++k) {
    const Cell a = RowByRow(k);
    int matches = 0;
    for (int j = 0; j < 25; ++j) {
      const Cell b = RowByRow(j);
      if (SameCard(s, CellX(0, a.column), CellY(a.row), CellX(1, b.column), CellY(b.row))) {
        if (matches++ == 0) found.push_back(b);
      }
    }
    if (matches != 1) return {};
  }
  return found;
}

// The whole screen but the clock, which runs on during the end notice.
bool SameScreenButTheClock(const e2e::Shot& a, const e2e::Shot& b) {
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (x >= 446 && x <= 484 && y <= 27) continue;
      if (a.At(x, y) != b.At(x, y)) return false;
    }
  }
  return true;
}

bool SameBoards(const e2e::Shot& a, const e2e::Shot& b) {
  for (int player = 0; player < 2; ++player) {
    for (int y = 40; y < 319; ++y) {
      for (int x = CellX(player, 1); x < CellX(player, 5) + 51; ++x) {
        if (a.At(x, y) != b.At(x, y)) return false;
      }
    }
  }
  return true;
}

e2e::Shot Load(const std::string& path) {
  e2e::Shot s = e2e::LoadShot(path);
  EXPECT_EQ(s.error, "");
  if (!s.error.empty()) s.index.assign(640 * 350, -1);
  return s;
}

// Player 1's 25 placements, row by row, by keys.
std::string PlayerOneByKeys() {
  std::string lines;
  for (int k = 0; k < 25; ++k) lines += e2e::PlaceByKeys(RowByRow(k).column, RowByRow(k).row);
  return lines;
}

// The end notice shot as "end", ended by a key; the panel shot; then the
// answer to "Play again ?".
std::string EndOfGame(const std::string& tag, const std::string& answer) {
  std::string lines;
  for (int i = 0; i < 8; ++i) lines += "wait 0\n";
  lines += "shot end" + tag + "\nkey Down\n";
  for (int i = 0; i < 8; ++i) lines += "wait 1\n";
  return lines + "shot panel" + tag + "\nkey " + answer + "\n";
}

TEST_F(ComputerGame, AWholeKeyboardGameAtEachLevelLooksLikeAPersonsGame) {
  for (const char* level : {"easy", "normal", "hard"}) {
    SCOPED_TRACE(level);
    const std::string dir = e2e::MakeGameDirWithPoints(std::string("computer-") + level);
    std::string script = "type Ann\nkey Enter\n";
    // After the first turn: one card on each grid, the same one.
    script += e2e::PlaceByKeys(1, 1);
    for (int i = 0; i < 8; ++i) script += "wait 0\n";
    script += "shot first\n";
    for (int k = 1; k < 25; ++k) script += e2e::PlaceByKeys(RowByRow(k).column, RowByRow(k).row);
    script += EndOfGame("", "n");
    const e2e::RunResult run = e2e::RunGame(dir, {"--no-mouse", kClock, std::string("--computer=") + level}, script);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.log;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Count(run.log, "beep"), 0) << "the computer never picks a taken cell";
    EXPECT_TRUE(run.log.ends_with("mode text\nexit 0\n")) << run.log;

    const e2e::Shot first = Load(dir + "/first.png");
    EXPECT_EQ(CardsOn(first, 1), 1);  // (the left grid shows the cursor of the next turn too)
    bool same = false;
    for (int j = 0; j < 25; ++j) {
      const Cell b = RowByRow(j);
      same = same || SameCard(first, CellX(0, 1), CellY(1), CellX(1, b.column), CellY(b.row));
    }
    EXPECT_TRUE(same) << "the computer placed another card";

    // Both grids hold the same 25 cards.
    const e2e::Shot end = Load(dir + "/end.png");
    const std::vector<Cell> cells = RightCellsOfLeftCards(end);
    ASSERT_EQ(cells.size(), 25u);

    // A person named Computer who places where it did leaves the same screen:
    // its placements are drawn and scored as a person's are.
    const std::string human = e2e::MakeGameDirWithPoints(std::string("computer-as-person-") + level);
    std::string two = "type Ann\nkey Enter\ntype Computer\nkey Enter\n";
    for (int k = 0; k < 25; ++k) {
      two += e2e::PlaceByKeys(RowByRow(k).column, RowByRow(k).row) + e2e::PlaceByKeys(cells[k].column, cells[k].row);
    }
    two += EndOfGame("", "n");
    const e2e::RunResult person = e2e::RunGame(human, {"--no-mouse", kClock}, two);
    ASSERT_EQ(person.exitCode, 0) << person.err << person.log;
    EXPECT_TRUE(SameScreenButTheClock(end, Load(human + "/end.png")));
  }
}

TEST_F(ComputerGame, AMouseGamePlaysTheSameEveryTimeWithTheSameClock) {
  std::string script = "type Ann\nkey Enter\nwait 0\n";
  for (int k = 0; k < 25; ++k) {
    const Cell a = RowByRow(k);
    script += "click " + std::to_string(CellX(0, a.column) + 25) + " " + std::to_string(CellY(a.row) + 27) + "\n";
    if (k == 12) script += "wait 0\nwait 0\nshot middle\n";
  }
  script += "wait 0\n";
  for (int i = 0; i < 8; ++i) script += "wait 0\n";
  script += "shot end\nclick 600 10\n";
  for (int i = 0; i < 8; ++i) script += "wait 1\n";
  script += "shot panel\nclick 320 344\n";  // NO

  std::vector<std::string> dirs;
  for (int run = 0; run < 2; ++run) {
    dirs.push_back(e2e::MakeGameDirWithPoints("computer-again-" + std::to_string(run)));
    const e2e::RunResult r = e2e::RunGame(dirs.back(), {kClock, "--computer"}, script);
    ASSERT_EQ(r.exitCode, 0) << r.err << r.log;
    EXPECT_EQ(Count(r.log, "beep"), 0);
  }
  for (const char* file : {"log.txt", "middle.png", "end.png", "panel.png", "quintgr.hi"}) {
    SCOPED_TRACE(file);
    const std::string a = e2e::ReadFile(dirs[0] + "/" + file);
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == e2e::ReadFile(dirs[1] + "/" + file));
  }
  EXPECT_EQ(RightCellsOfLeftCards(Load(dirs[0] + "/end.png")).size(), 25u);
}

TEST_F(ComputerGame, NewPlayersMeetTheComputerAgainAndSamePlayersKeepIt) {
  const std::string dir = e2e::MakeGameDirWithPoints("computer-players");
  std::string script = "type Ann\nkey Enter\n" + PlayerOneByKeys() + EndOfGame("1", "y");
  script += "key n\ntype Bea\nkey Enter\n" + PlayerOneByKeys() + EndOfGame("2", "y");  // new players
  script += "key y\n" + PlayerOneByKeys() + EndOfGame("3", "n");                       // the same
  const e2e::RunResult run = e2e::RunGame(dir, {"--no-mouse", kClock, "--computer=easy"}, script);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.log;
  EXPECT_EQ(Count(run.log, "mode text\n"), 3);  // two name screens and the end
  for (const char* game : {"1", "2", "3"}) {
    SCOPED_TRACE(game);
    EXPECT_EQ(RightCellsOfLeftCards(Load(dir + "/end" + game + ".png")).size(), 25u);
  }
  // Only Ann and Bea are in the list: Bea twice, once per game.
  const std::string list = e2e::ReadFile(dir + "/quintgr.hi");
  EXPECT_EQ(Count(list, "Computer"), 0) << list;
  EXPECT_EQ(Count(list, " Ann\r\n"), 1) << list;
  EXPECT_EQ(Count(list, " Bea\r\n"), 2) << list;
}

TEST_F(ComputerGame, OnlyPlayerOnesTotalEntersTheHighScores) {
  struct Case {
    const char* name;
    std::string before;  // "" for no file
  };
  const std::string old = "60  1 JAN 1990 Old\r\n";
  std::string full;
  for (int i = 0; i < 10; ++i) full += old;
  const std::vector<Case> cases = {
      {"no file", ""},
      {"one entry", old},
      {"a full list of better results", full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = e2e::MakeGameDirWithPoints("computer-scores");
    if (!c.before.empty()) e2e::WriteFile(dir + "/quintgr.hi", c.before);
    const std::string script = "type Ann\nkey Enter\n" + PlayerOneByKeys() + EndOfGame("", "n");
    const e2e::RunResult run = e2e::RunGame(dir, {"--no-mouse", kClock, "--computer"}, script);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.log;
    const std::string list = e2e::ReadFile(dir + "/quintgr.hi");
    const std::vector<std::string> lines = SplitLines(list);
    ASSERT_EQ(lines.size(), 10u) << list;
    EXPECT_EQ(Count(list, "Computer"), 0) << list;
    if (c.before == full) {
      EXPECT_EQ(list, full);  // Ann's row-by-row game scores less than 60
    } else {
      EXPECT_EQ(Count(list, " 5 JUN 1990 Ann\r\n"), 1) << list;
      EXPECT_EQ(Count(list, "Old"), c.before.empty() ? 0 : 1) << list;
      EXPECT_EQ(std::count(lines.begin(), lines.end(), "0\r"), c.before.empty() ? 9 : 8) << list;
    }
  }
}

TEST(Deal, TheSameDealGivesTheSameCardsAndTheNextGamePlaysTheNext) {
  // Two people, so that nothing but the deal decides what the boards show.
  const std::string twoPeople = "type Ann\nkey Enter\ntype Bob\nkey Enter\n";
  const std::string game = e2e::PlaceAllByKeys(RowByRow, RowByRow);
  const auto play = [&](const std::string& tag, const std::string& deal, const char* clock, int games) {
    const std::string dir = e2e::MakeGameDirWithPoints("deal-" + tag);
    std::string script = twoPeople;
    for (int g = 1; g <= games; ++g) {
      script += game + EndOfGame(std::to_string(g), g < games ? "y" : "n");
      if (g < games) script += "key y\n";  // the same players
    }
    const e2e::RunResult run = e2e::RunGame(dir, {"--no-mouse", clock, "--deal=" + deal}, script);
    EXPECT_EQ(run.exitCode, 0) << tag << "\n" << run.err << run.log;
    return dir;
  };
  const std::string seven = play("7", "7", "--clock=1990-06-05T10:00:00", 2);
  const std::string sevenLater = play("7-later", "7", "--clock=2024-01-31T23:59:58", 1);
  const std::string eight = play("8", "8", "--clock=1990-06-05T10:00:00", 1);
  const std::string last = play("last", "2147483647", "--clock=1990-06-05T10:00:00", 2);
  const std::string one = play("1", "1", "--clock=1990-06-05T10:00:00", 1);

  EXPECT_TRUE(SameBoards(Load(seven + "/end1.png"), Load(sevenLater + "/end1.png"))) << "another time, the same deal";
  EXPECT_TRUE(SameBoards(Load(seven + "/end2.png"), Load(eight + "/end1.png"))) << "deal 7, then 8";
  EXPECT_FALSE(SameBoards(Load(seven + "/end1.png"), Load(seven + "/end2.png")));
  EXPECT_TRUE(SameBoards(Load(last + "/end2.png"), Load(one + "/end1.png"))) << "after the last deal, deal 1";
}

TEST(Deal, AgainstTheComputerTheSameDealPlaysTheSameAtAnyTime) {
  setenv("QUINTGR_AI_WORK", "2", 1);
  const std::string script = "type Ann\nkey Enter\n" + PlayerOneByKeys() + EndOfGame("", "n");
  std::vector<std::string> dirs;
  for (const char* clock : {"--clock=1990-06-05T10:00:00", "--clock=2031-11-02T07:45:13"}) {
    dirs.push_back(e2e::MakeGameDirWithPoints("deal-computer-" + std::to_string(dirs.size())));
    const e2e::RunResult run = e2e::RunGame(dirs.back(), {"--no-mouse", clock, "--computer", "--deal=42"}, script);
    ASSERT_EQ(run.exitCode, 0) << run.err << run.log;
  }
  unsetenv("QUINTGR_AI_WORK");
  EXPECT_TRUE(SameBoards(Load(dirs[0] + "/end.png"), Load(dirs[1] + "/end.png")));
}

TEST(Deal, BadComputerAndDealValuesPrintOneErrorLineAndTheUsage) {
  const std::string dir = e2e::MakeTempDir("deal-bad");
  for (const char* arg :
       {"--computer=", "--computer=expert", "--computer=Hard", "--deal", "--deal=", "--deal=0", "--deal=-1",
        "--deal=+5", "--deal=2147483648", "--deal=99999999999999999999", "--deal=1.5", "--deal=12x", "--deal= 3"}) {
    const e2e::RunResult r = e2e::RunCommand(dir, {e2e::QuintgrPath(), arg});
    EXPECT_EQ(r.exitCode, 2) << arg;
    EXPECT_EQ(r.out, "") << arg;
    const std::size_t lineEnd = r.err.find('\n');
    ASSERT_NE(lineEnd, std::string::npos) << arg;
    EXPECT_NE(r.err.substr(0, lineEnd).find(std::string(arg).substr(0, std::string(arg).find('='))), std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("usage: quintgr"), lineEnd + 1) << arg << "\n" << r.err;
  }
  const e2e::RunResult help = e2e::RunCommand(dir, {e2e::QuintgrPath(), "--help"});
  EXPECT_NE(help.out.find("--computer[=LEVEL]"), std::string::npos);
  EXPECT_NE(help.out.find("--deal=N"), std::string::npos);
}

}  // namespace

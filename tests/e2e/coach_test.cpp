// SPDX-License-Identifier: MIT
// The computer as a coach, played by the real program headless: a game
// against the hard computer gives its cells; a second game of the same deal
// follows them but for one card, which goes where the computer would put its
// last; --review=1 must find that card among the costliest, with the
// computer's cell the one it chose in the first game. The computer does a
// small share of its work (QUINTGR_AI_WORK), the review the same share.
// --stats counts a fixture history.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "e2e.h"

namespace {

using e2e::SplitLines;

constexpr char kClock[] = "--clock=1990-06-05T10:00:00";

class Coach : public ::testing::Test {
 protected:
  void SetUp() override { setenv("QUINTGR_AI_WORK", "2", 1); }
  void TearDown() override { unsetenv("QUINTGR_AI_WORK"); }
};

std::string EndOfGame() {
  std::string lines;
  for (int i = 0; i < 8; ++i) lines += "wait 0\n";
  lines += "key Down\n";
  for (int i = 0; i < 8; ++i) lines += "wait 1\n";
  return lines + "key n\n";
}

// Ann's keyboard game against the hard computer on deal 7, her cells given
// as "CR" (column, row digits); the history's line.
std::string PlayDealSeven(const std::string& dir, const std::vector<std::string>& cells) {
  std::string script = "type Ann\nkey Enter\n";
  for (const std::string& c : cells) script += e2e::PlaceByKeys(c[0] - '0', c[1] - '0');
  script += EndOfGame();
  const e2e::RunResult r = e2e::RunGame(
      dir, {"--no-mouse", kClock, "--deal=7", "--computer=hard", "--history=" + dir + "/h.games"}, script);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> lines = SplitLines(e2e::ReadFile(dir + "/h.games"));
  return lines.empty() ? "" : lines.back();
}

// The cells of p1 or p2 in a history line.
std::vector<std::string> CellsOf(const std::string& line, int player) {
  std::size_t at = line.find(" cells=");
  if (player == 2) at = line.find(" cells=", at + 1);
  if (at == std::string::npos) return {};
  at += 7;
  std::vector<std::string> cells;
  for (int k = 0; k < 25; ++k, at += 3) cells.push_back(line.substr(at, 2));
  return cells;
}

// The review's line of card k: its number, card, player's cell, computer's
// cell, both totals and the difference.
std::vector<std::string> ReviewLine(const std::string& review, int k) {
  for (const std::string& line : SplitLines(review)) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
      const std::size_t end = line.find(' ', at);
      words.push_back(line.substr(at, end - at));
      at = end;
    }
    if (words.size() == 7 && words[0] == std::to_string(k)) return words;
  }
  return {};
}

// Player 1's or 2's code in a line of --games: the 7th or 8th field.
std::string CodeOf(const std::string& line, int player) {
  std::size_t at = 0;
  for (int field = 1; field < 6 + player; ++field) at = line.find('\t', at) + 1;
  return line.substr(at, line.find_first_of("\t\n", at) - at);
}

std::string Cell(const std::string& digits) { return std::string(1, digits[0]) + "," + digits[1]; }

TEST_F(Coach, TheReviewFindsTheBadPlacementAndTheHardComputersCell) {
  const std::string dir = e2e::MakeGameDirWithPoints("coach-review");
  std::vector<std::string> rowByRow;
  for (int k = 0; k < 25; ++k) rowByRow.push_back(std::to_string(k % 5 + 1) + std::to_string(k / 5 + 1));
  const std::vector<std::string> computer = CellsOf(PlayDealSeven(dir, rowByRow), 2);
  ASSERT_EQ(computer.size(), 25u);

  // The computer's game but card 10 (5D), which goes to the computer's last
  // cell; card 25 fills the cell it left.
  constexpr int kBad = 10;
  std::vector<std::string> ann = computer;
  std::swap(ann[kBad - 1], ann[24]);
  const std::string line = PlayDealSeven(dir, ann);
  ASSERT_EQ(CellsOf(line, 1), ann) << line;

  const e2e::RunResult r = e2e::RunCommand(dir, {e2e::QuintgrPath(), "--history=" + dir + "/h.games", "--review=1"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Up to the bad card Ann placed as the computer did: the same cell, no cost.
  for (int k = 1; k < kBad; ++k) {
    const std::vector<std::string> w = ReviewLine(r.out, k);
    ASSERT_EQ(w.size(), 7u) << "card " << k << "\n" << r.out;
    EXPECT_EQ(w[2], Cell(computer[static_cast<std::size_t>(k - 1)])) << "card " << k;
    EXPECT_EQ(w[3], w[2]) << "card " << k;
    EXPECT_EQ(w[6], "0.00") << "card " << k;
  }
  const std::vector<std::string> bad = ReviewLine(r.out, kBad);
  ASSERT_EQ(bad.size(), 7u) << r.out;
  EXPECT_EQ(bad[1], "5D");
  EXPECT_EQ(bad[2], Cell(ann[kBad - 1]));
  EXPECT_EQ(bad[3], Cell(computer[kBad - 1])) << "the cell --computer=hard chose there";
  EXPECT_GT(std::stod(bad[6]), 1.0);
  // The last card has one cell left: nothing to choose.
  EXPECT_EQ(ReviewLine(r.out, 25)[6], "0.00");

  std::string costliest;
  for (const std::string& l : SplitLines(r.out)) {
    if (l.rfind("Costliest placements: ", 0) == 0) costliest = l;
  }
  EXPECT_NE(costliest.find("card 10 (5D at " + Cell(ann[kBad - 1]) + ", hard " + Cell(computer[kBad - 1]) + ")"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(e2e::Count(r.out, "Review of Ann's game: deal 7, total "), 1) << "the computer is no person";
  EXPECT_NE(r.out.find("About "), std::string::npos);
  EXPECT_NE(r.out.find(" points left on the table.\n"), std::string::npos);

  // The computer's own game, by its code: it followed its level everywhere.
  const e2e::RunResult games = e2e::RunCommand(dir, {e2e::QuintgrPath(), "--history=" + dir + "/h.games", "--games=1"});
  const e2e::RunResult own = e2e::RunCommand(dir, {e2e::QuintgrPath(), "--review=" + CodeOf(games.out, 2)});
  ASSERT_EQ(own.exitCode, 0) << own.err;
  EXPECT_NE(own.out.find("Review of Computer's game"), std::string::npos);
  EXPECT_NE(own.out.find("About 0.0 points left on the table.\nNo placement cost anything.\n"
                         "Chose as the hard computer would: 25 of 25 cards (100 %).\n"),
            std::string::npos)
      << own.out;
}

TEST_F(Coach, AReviewIsTheSameBytesOnAnyNumberOfCores) {
  const std::string dir = e2e::MakeGameDirWithPoints("coach-cores");
  std::vector<std::string> columns;
  for (int k = 0; k < 25; ++k) columns.push_back(std::to_string(k / 5 + 1) + std::to_string(k % 5 + 1));
  PlayDealSeven(dir, columns);
  std::vector<std::string> outs;
  for (const char* threads : {"1", "1", "3", "8"}) {
    const e2e::RunResult r =
        e2e::RunCommand(dir, {e2e::QuintgrPath(), "--history=" + dir + "/h.games", "--review=1"},
                        {std::string("QUINTGR_AI_THREADS=") + threads, "QUINTGR_AI_WORK=5"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    outs.push_back(r.out);
  }
  EXPECT_EQ(e2e::Count(outs[0], "\n"), 34);
  for (std::size_t i = 1; i < outs.size(); ++i) EXPECT_EQ(outs[i], outs[0]) << "run " << i;
}

TEST_F(Coach, AReviewBeyondTheHistoryOrOfABadCodeIsRefused) {
  const std::string dir = e2e::MakeGameDirWithPoints("coach-refused");
  for (const std::string& arg : {std::string("--review=1"), std::string("--review=0"), std::string("--review=AAAA")}) {
    const e2e::RunResult r = e2e::RunCommand(dir, {e2e::QuintgrPath(), "--history=" + dir + "/none.games", arg});
    EXPECT_EQ(r.exitCode, 2) << arg;
    EXPECT_EQ(r.out, "") << arg;
    EXPECT_NE(r.err.find("--review"), std::string::npos) << arg << ": " << r.err;
  }
}

}  // namespace

namespace {

// Twelve games: Ann and Bob against each other, the computer at each level
// and a recorded game (tests/e2e/data/stats.games).
std::string StatsFixture() { return std::string(QG_SOURCE_DIR) + "/tests/e2e/data/stats.games"; }

TEST(Stats, EachPersonsRecordFromTheHistory) {
  const std::string dir = e2e::MakeTempDir("coach-stats");
  const std::string ann =
      "Ann: 11 games, mean 7.6, best 22, mean of the last 10 7.9\n"
      "  against person             4 won   0 lost   2 tied, mean margin +3.3\n"
      "  against computer-easy      0 won   3 lost   0 tied, mean margin -39.0\n"
      "  against computer-normal    0 won   1 lost   0 tied, mean margin -38.0\n"
      "  against computer-hard      0 won   1 lost   0 tied, mean margin -33.0\n";
  const std::string bob =
      "Bob: 8 games, mean 6.1, best 11, mean of the last 8 6.1\n"
      "  against person             0 won   4 lost   2 tied, mean margin -3.3\n"
      "  against computer-easy      0 won   1 lost   0 tied, mean margin -23.0\n"
      "  against recorded           1 won   0 lost   0 tied, mean margin +4.0\n";
  const std::string history = "--history=" + StatsFixture();
  e2e::RunResult r = e2e::RunCommand(dir, {e2e::QuintgrPath(), history, "--stats"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, ann + "\n" + bob);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--stats=Bob"}, {"--stats", "Bob"}}) {
    std::vector<std::string> argv{e2e::QuintgrPath(), history};
    argv.insert(argv.end(), args.begin(), args.end());
    r = e2e::RunCommand(dir, argv);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, bob);
  }
  r = e2e::RunCommand(dir, {e2e::QuintgrPath(), history, "--stats=Carl"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("\"Carl\" has played no game"), std::string::npos) << r.err;
  // No history yet: nothing to count, and no failure.
  r = e2e::RunCommand(dir, {e2e::QuintgrPath(), "--history=" + dir + "/none.games", "--stats"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("no person's game"), std::string::npos) << r.err;
}

}  // namespace

namespace {

// Ann's game on deal 7 against the hard computer, placing as it placed in
// a first game; at cards 1 and 10 a shot before and after ? (plainK,
// hintK). With or without --hints.
void PlayWithQuestions(const std::string& dir, const std::vector<std::string>& cells, bool hints) {
  std::string script = "type Ann\nkey Enter\n";
  for (std::size_t k = 1; k <= 25; ++k) {
    if (k == 1 || k == 10) {
      script += "wait 0\nshot plain" + std::to_string(k) + "\nkey ?\nwait 0\nshot hint" + std::to_string(k) + "\n";
    }
    script += e2e::PlaceByKeys(cells[k - 1][0] - '0', cells[k - 1][1] - '0');
    if (k == 10) script += "wait 0\nshot placed10\n";
  }
  script += EndOfGame();
  std::vector<std::string> args{"--no-mouse", kClock, "--deal=7", "--computer=hard", "--history=" + dir + "/h.games"};
  if (hints) args.push_back("--hints");
  const e2e::RunResult r = e2e::RunGame(dir, args, script);
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

// The pixels where a and b differ.
std::vector<std::pair<int, int>> Differences(const e2e::Shot& a, const e2e::Shot& b) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (a.At(x, y) != b.At(x, y)) out.emplace_back(x, y);
    }
  }
  return out;
}

// The dotted outline of a cell of the left grid: every other pixel of its edge.
std::vector<std::pair<int, int>> Outline(const std::string& cell) {
  const int x = e2e::CellX(0, cell[0] - '0'), y = e2e::CellY(cell[1] - '0');
  std::vector<std::pair<int, int>> out;
  for (int dy = 0; dy < 55; dy += 2) {
    for (int dx = 0; dx < 50; ++dx) {
      const bool dot = ((dy == 0 || dy == 54) && dx % 2 == 0) || ((dx == 0 || dx == 49) && dy > 0 && dy < 54);
      if (dot) out.emplace_back(x + dx, y + dy);
    }
  }
  return out;
}

TEST_F(Coach, TheQuestionMarkOutlinesTheHardComputersCellOnlyWithHints) {
  const std::string first = e2e::MakeGameDirWithPoints("coach-hints-first");
  std::vector<std::string> rowByRow;
  for (int k = 0; k < 25; ++k) rowByRow.push_back(std::to_string(k % 5 + 1) + std::to_string(k / 5 + 1));
  const std::vector<std::string> computer = CellsOf(PlayDealSeven(first, rowByRow), 2);
  ASSERT_EQ(computer.size(), 25u);

  const std::string with = e2e::MakeGameDirWithPoints("coach-hints-with");
  const std::string without = e2e::MakeGameDirWithPoints("coach-hints-without");
  PlayWithQuestions(with, computer, true);
  PlayWithQuestions(without, computer, false);
  for (int k : {1, 10}) {
    SCOPED_TRACE("card " + std::to_string(k));
    const std::string n = std::to_string(k);
    const e2e::Shot plain = e2e::LoadShot(with + "/plain" + n + ".png");
    const e2e::Shot hint = e2e::LoadShot(with + "/hint" + n + ".png");
    ASSERT_EQ(plain.error + hint.error, "");
    // Following the computer, Ann's grid is its grid: the hint is its cell,
    // in yellow dots on the empty cell's blue, and nothing else changes.
    EXPECT_EQ(Differences(plain, hint), Outline(computer[static_cast<std::size_t>(k - 1)]));
    EXPECT_EQ(hint.At(e2e::CellX(0, computer[static_cast<std::size_t>(k - 1)][0] - '0'),
                      e2e::CellY(computer[static_cast<std::size_t>(k - 1)][1] - '0')),
              14);
    // Without the option ? beeps, and the screens are the 1990 ones.
    for (const char* name : {"plain", "hint"}) {
      const e2e::Shot old = e2e::LoadShot(without + "/" + name + n + ".png");
      EXPECT_TRUE(Differences(old, plain).empty()) << name;
    }
  }
  // Once the card is placed the outline is gone.
  EXPECT_TRUE(Differences(e2e::LoadShot(with + "/placed10.png"), e2e::LoadShot(without + "/placed10.png")).empty());
  EXPECT_EQ(e2e::Count(e2e::ReadFile(without + "/log.txt"), "beep"), 2);
  EXPECT_EQ(e2e::Count(e2e::ReadFile(with + "/log.txt"), "beep"), 0);

  // The game with hints says so in the history and in its code, and Ann's
  // result is kept out of the high scores; without hints it goes in.
  EXPECT_NE(e2e::ReadFile(with + "/h.games").find("\nquintgr-hints/1 p1\n"), std::string::npos);
  EXPECT_EQ(e2e::ReadFile(without + "/h.games").find("quintgr-hints/1"), std::string::npos);
  EXPECT_EQ(e2e::ReadFile(with + "/quintgr.hi").find("Ann"), std::string::npos);
  EXPECT_NE(e2e::ReadFile(without + "/quintgr.hi").find("Ann"), std::string::npos);
  const e2e::RunResult games = e2e::RunCommand(with, {e2e::QuintgrPath(), "--history=" + with + "/h.games", "--games"});
  const e2e::RunResult review = e2e::RunCommand(with, {e2e::QuintgrPath(), "--review=" + CodeOf(games.out, 1)});
  EXPECT_EQ(review.exitCode, 0) << review.err;
  EXPECT_NE(review.out.find("Review of Ann's game: deal 7, total "), std::string::npos);
  EXPECT_NE(review.out.find(", with hints.\n"), std::string::npos) << review.out;
  const e2e::RunResult stats = e2e::RunCommand(with, {e2e::QuintgrPath(), "--history=" + with + "/h.games", "--stats"});
  EXPECT_EQ(stats.out, "Ann: 0 games\n  and 1 game with hints, not counted\n");
}

}  // namespace

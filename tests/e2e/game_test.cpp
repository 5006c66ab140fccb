// SPDX-License-Identifier: MIT
// Whole keyboard games played by the real program, headless: scripted keys
// in, screen files and the transcript out. The cards on the finished boards
// are identified from the screen against the default deck's pictures, scored
// by an evaluator of this test's own, and compared with the score labels and
// total lines read back from the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "e2e.h"
#include "fixtures.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "platform/picture.h"

namespace {

using e2e::Cell;
using e2e::CellX;
using e2e::CellY;
using e2e::Count;
using e2e::Order;
using e2e::RowByRow;
using e2e::SplitLines;

// --- reading the screen back ------------------------------------------------

// The 8x8 pictures of the printable characters in colour 7 on blue, drawn
// through the graphics library on a machine of this test process.
const std::map<char, std::array<int, 64>>& Glyphs() {
  static const std::map<char, std::array<int, 64>> glyphs = [] {
    testing_support::InstallGraphicsBackend();
    std::map<char, std::array<int, 64>> out;
    for (int c = 32; c < 127; ++c) {
      ClearDevice();
      SetColor(7);
      OutTextXY(0, 0, std::string(1, static_cast<char>(c)));
      std::array<int, 64> cell{};
      for (int i = 0; i < 64; ++i) {
        const int v = platform::TheMachine().gfx.pages[0][static_cast<std::size_t>(i / 8 * 640 + i % 8)];
        cell[static_cast<std::size_t>(i)] = v == 0 ? 1 : v;
      }
      out[static_cast<char>(c)] = cell;
    }
    CloseGraph();
    return out;
  }();
  return glyphs;
}

// The text of n character cells from (x, y), '?' where no character matches.
std::string ReadText(const e2e::Shot& s, int x, int y, int n) {
  std::string text;
  for (int k = 0; k < n; ++k) {
    char found = '?';
    for (const auto& [c, cell] : Glyphs()) {
      bool same = true;
      for (int i = 0; i < 64 && same; ++i) same = s.At(x + 8 * k + i % 8, y + i / 8) == cell[static_cast<std::size_t>(i)];
      if (same) {
        found = c;
        break;
      }
    }
    text += found;
  }
  return text;
}

// --- cards --------------------------------------------------------------------

std::vector<platform::PixelImage> LoadDeck() {
  const std::string bytes = e2e::ReadFile(e2e::DefaultDeckPath());
  std::vector<platform::PixelImage> deck(53);
  for (std::size_t k = 1; k <= 52; ++k) {
    const auto* start = reinterpret_cast<const std::uint8_t*>(bytes.data()) + (k - 1) * 1546;
    EXPECT_TRUE(platform::DecodePicture({start, 1546}, deck[k])) << k;
  }
  return deck;
}

// The picture index of the card shown with its top-left corner at (x, y), or 0.
int CardAt(const e2e::Shot& s, const std::vector<platform::PixelImage>& deck, int x, int y) {
  for (int k = 1; k <= 52; ++k) {
    const platform::PixelImage& p = deck[static_cast<std::size_t>(k)];
    bool same = true;
    for (int py = 0; py < 55 && same; ++py) {
      for (int px = 0; px < 50 && same; ++px) {
        const int v = p.At(px, py);
        same = s.At(x + px, y + py) == (v == 0 ? 1 : v);
      }
    }
    if (same) return k;
  }
  return 0;
}

using Table = std::array<int, 10>;
constexpr Table kBuiltIn = {35, 30, 16, 12, 10, 6, 5, 3, 1, 0};

// Poker points of a line of picture indexes (0 empty), written from the
// rules independently of the game's evaluator.
int LinePoints(const std::array<int, 5>& line, const Table& table) {
  std::array<int, 15> rankCount{};
  std::array<int, 5> suitCount{};
  std::vector<int> ranks;
  for (int card : line) {
    if (card == 0) continue;
    const int rank = (card - 1) % 13 + 2;
    ++rankCount[static_cast<std::size_t>(rank)];
    ++suitCount[static_cast<std::size_t>((card - 1) / 13 + 1)];
    ranks.push_back(rank);
  }
  std::sort(ranks.begin(), ranks.end());
  const bool full = ranks.size() == 5;
  const bool flush = full && std::count(suitCount.begin(), suitCount.end(), 5) == 1;
  const bool distinct = std::adjacent_find(ranks.begin(), ranks.end()) == ranks.end();
  bool straight = false;
  int low = 0;
  if (full && distinct && ranks[4] - ranks[0] == 4) {
    straight = true;
    low = ranks[0];
  } else if (full && ranks == std::vector<int>{2, 3, 4, 5, 14}) {
    straight = true;
    low = 1;
  }
  if (flush && straight) return table[low == 10 ? 0 : 1];
  if (flush) return table[6];
  if (straight) return table[3];
  const int most = *std::max_element(rankCount.begin(), rankCount.end());
  const auto pairs = std::count(rankCount.begin(), rankCount.end(), 2);
  if (most == 4) return table[2];
  if (most == 3) return table[pairs == 1 ? 4 : 5];
  if (pairs == 2) return table[7];
  if (pairs == 1) return table[8];
  return table[9];
}

using Grid = std::array<std::array<int, 6>, 6>;  // [column][row], 1..5

struct Lines {
  std::array<int, 11> line{};  // 1..5 columns, 6..10 rows
  int total = 0;
};

Lines Score(const Grid& g, const Table& table) {
  Lines s;
  for (int c = 1; c <= 5; ++c) s.line[static_cast<std::size_t>(c)] = LinePoints({g[c][1], g[c][2], g[c][3], g[c][4], g[c][5]}, table);
  for (int r = 1; r <= 5; ++r) s.line[static_cast<std::size_t>(5 + r)] = LinePoints({g[1][r], g[2][r], g[3][r], g[4][r], g[5][r]}, table);
  for (int i = 1; i <= 10; ++i) s.total += s.line[static_cast<std::size_t>(i)];
  return s;
}

std::string Field(int value, int width) {
  std::string text = std::to_string(value);
  return std::string(text.size() < static_cast<std::size_t>(width) ? width - text.size() : 0, ' ') + text;
}

// Checks every label and the total line of a player against the scores.
void ExpectLabels(const e2e::Shot& s, int player, const std::string& name, const Lines& want) {
  for (int c = 1; c <= 5; ++c) {
    EXPECT_EQ(ReadText(s, player * 355 + (c - 1) * 51 + 24, 30, 2), Field(want.line[static_cast<std::size_t>(c)], 2))
        << "player " << player << " column " << c;
  }
  for (int r = 1; r <= 5; ++r) {
    EXPECT_EQ(ReadText(s, player == 0 ? 272 : 351, (r - 1) * 56 + 63, 2),
              Field(want.line[static_cast<std::size_t>(5 + r)], 2))
        << "player " << player << " row " << r;
  }
  const std::string total = name + "  Total score = " + Field(want.total, 3);
  EXPECT_EQ(ReadText(s, player * 355 + 14, 323, static_cast<int>(total.size())), total) << "player " << player;
}

// --- scripts --------------------------------------------------------------------

// A second order of placements, besides row by row.
Cell Skewed(int k) { return {k % 5 + 1, (2 * (k % 5) + k / 5) % 5 + 1}; }

class Script : public e2e::Script {
 public:
  // Moves the keyboard cursor from the centre cell, only right and down and
  // round the edges, and accepts the cell.
  Script& Place(Cell cell) {
    for (int i = 0; i < (cell.column - 3 + 5) % 5; ++i) *this << "key Right";
    for (int i = 0; i < (cell.row - 3 + 5) % 5; ++i) *this << "key Down";
    *this << "key Enter";
    return *this;
  }
};

// Both players' 25 placements; the first player's in order first, the
// second's in order second.
void PlayGame(Script& s, Order first, Order second, const std::string& tag) {
  for (int k = 0; k < 25; ++k) {
    if (k == 20) {
      // The centre is taken in both orders by now: Enter there and a key
      // without action beep, Escape and No go on with the same placement.
      s << "key Enter" << "key x" << "key Esc" << "key n";
    }
    s.Place(first(k));
    if (k == 0) s.Shot(tag + "_first");
    s.Place(second(k));
  }
  s.Shot(tag + "_end");
}

std::string RulesRow(int row, const std::string& points) {
  const char* names[] = {"Royal Flush", "Running Flush", "4 of a kind", "Straight", "Full House",
                         "3 of a kind", "Flush",         "2 pairs",     "1 pair"};
  const std::string name = names[row - 12];
  return "║        " + points + "   " + name + std::string(64 - name.size(), ' ') + "║";
}

const std::string kBar77 = "═════════════════════════════════════════════════════════════════════════════";
const std::string kEmptyRow = "║                                                                             ║";

// The rules screen with the built-in points, 80 columns a row.
std::vector<std::string> BuiltInRules() {
  std::vector<std::string> rows = {
      "╔" + kBar77 + "╗",
      "║         Quintagridell  Rules            KORVAL Software       June 1990     ║",
      "╠" + kBar77 + "╣",
      kEmptyRow,
      "║    The aim of this game is to get the best hands with the 25 cards given.   ║",
      "║    Both players receive the same cards.  The winner is the player with the  ║",
      "║    highest score for all ten \"hands\" (5 Vertical and 5 horizontal).         ║",
      kEmptyRow,
      "║    Press ESC key to abort game.                                             ║",
      kEmptyRow,
      "║      Scores                                                                 ║",
  };
  const char* points[] = {"35", "30", "16", "12", "10", " 6", " 5", " 3", " 1"};
  for (int r = 12; r <= 20; ++r) rows.push_back(RulesRow(r, points[r - 12]));
  for (int r = 21; r <= 24; ++r) rows.push_back(kEmptyRow);
  rows.push_back("╚" + kBar77 + "╝");
  for (std::string& row : rows) row += " ";
  return rows;
}

std::string PromptRow(int player, const std::string& typed) {
  std::string row = "║   Please enter the name of Player " + std::to_string(player) + " : " + typed;
  // Count columns, not bytes: the frame character is three bytes long.
  const std::size_t columns = row.size() - 2;
  return row + std::string(78 - columns, ' ') + "║ ";
}

// Reads both finished grids from a screen and checks that they hold the
// same 25 cards in the placement orders, and that every label is right.
void CheckFinishedBoard(const e2e::Shot& s, Order first, Order second, const Table& table) {
  static const std::vector<platform::PixelImage> deck = LoadDeck();
  std::array<Grid, 2> grid{};
  std::vector<int> seen;
  for (int p = 0; p < 2; ++p) {
    for (int c = 1; c <= 5; ++c) {
      for (int r = 1; r <= 5; ++r) {
        grid[p][c][r] = CardAt(s, deck, CellX(p, c), CellY(r));
        ASSERT_NE(grid[p][c][r], 0) << "player " << p << " cell " << c << "," << r;
      }
    }
  }
  for (int k = 0; k < 25; ++k) {
    const Cell a = first(k), b = second(k);
    EXPECT_EQ(grid[0][a.column][a.row], grid[1][b.column][b.row]) << "card " << k + 1;
    seen.push_back(grid[0][a.column][a.row]);
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "a card was dealt twice";
  // The last card dealt stays shown in the centre.
  const Cell last = first(24);
  EXPECT_EQ(CardAt(s, deck, 295, 146), grid[0][last.column][last.row]);

  ExpectLabels(s, 0, "Ann", Score(grid[0], table));
  ExpectLabels(s, 1, "Bob", Score(grid[1], table));
}

TEST(KeyboardGame, TwoGamesWithTheSamePlayers) {
  const std::string dir = e2e::MakeGameDirWithPoints("two-games");
  Script s;
  s.Shot("rules") << "type Ann" << "key Enter";
  s.Shot("names") << "type Bob" << "key Enter";
  s.Shot("board1");
  PlayGame(s, RowByRow, Skewed, "game1");
  s << "key Down";  // an extended key ends the notice and leaves nothing queued
  s.Shot("again1") << "key y";
  s.Shot("same1") << "key Y";
  s.Shot("board2");
  PlayGame(s, Skewed, RowByRow, "game2");
  s << "key Down";
  s.Shot("again2") << "key x" << "key n";

  const e2e::RunResult run = e2e::RunGame(dir, {"--no-mouse", "--clock=1990-06-05T14:30:00"}, s.Text());
  ASSERT_EQ(run.exitCode, 0) << run.err << run.log;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");

  // Transcript: graphics, the text interlude once, back to graphics; tones of
  // two end notices; two beeps per game; text mode at the end.
  const std::vector<std::string> log = SplitLines(run.log);
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[0], "mode graphics");
  EXPECT_EQ(log[1], "mode text");
  EXPECT_EQ(log[2], "mode graphics");
  EXPECT_EQ(log[log.size() - 2], "mode text");
  EXPECT_EQ(log.back(), "exit 0");
  EXPECT_EQ(Count(run.log, "mode text"), 2);
  EXPECT_EQ(Count(run.log, "beep\n"), 4);
  EXPECT_EQ(Count(run.log, "tone 500 50\ntone 1100 50\ntone 900 50\n"), 2);
  EXPECT_EQ(Count(run.log, "pointer"), 0);

  // The rules screen, with the first prompt over the loading message.
  std::vector<std::string> want = BuiltInRules();
  want[21] = PromptRow(1, "");
  EXPECT_EQ(SplitLines(e2e::ReadFile(dir + "/rules.txt")), want);
  want[21] = PromptRow(1, "Ann");
  want[22] = PromptRow(2, "");
  EXPECT_EQ(SplitLines(e2e::ReadFile(dir + "/names.txt")), want);

  // A fresh board: the first card, the cursor on the left centre cell, no labels.
  const e2e::Shot board = e2e::LoadShot(dir + "/board1.png");
  ASSERT_EQ(board.error, "");
  EXPECT_EQ(board.At(14, 40), 9);
  EXPECT_EQ(board.At(624, 319), 9);
  EXPECT_EQ(board.At(200, 0), 3);
  EXPECT_EQ(board.At(452, 13), 3);  // the clock face left of its centre
  EXPECT_NE(CardAt(board, LoadDeck(), 295, 146), 0);
  const int cx = CellX(0, 3), cy = CellY(3);
  EXPECT_EQ(board.At(cx + 1 + 2, cy + 8), 15);  // the X's top-left stroke
  EXPECT_EQ(board.At(cx + 1, cy + 8), 1);
  EXPECT_EQ(ReadText(board, 14, 323, 3), "   ");
  EXPECT_EQ(ReadText(board, 24, 30, 2), "  ");

  // After the first placement: the left player's labels, all 0, and the
  // cursor in the right grid.
  const e2e::Shot first = e2e::LoadShot(dir + "/game1_first.png");
  ASSERT_EQ(first.error, "");
  Grid one{};
  one[1][1] = CardAt(first, LoadDeck(), CellX(0, 1), CellY(1));
  EXPECT_NE(one[1][1], 0);
  EXPECT_EQ(CardAt(first, LoadDeck(), 295, 146), one[1][1]);
  ExpectLabels(first, 0, "Ann", Score(one, kBuiltIn));
  EXPECT_EQ(ReadText(first, 369, 323, 3), "   ");
  EXPECT_EQ(first.At(CellX(1, 3) + 3, CellY(3) + 8), 15);

  for (const char* name : {"/game1_end.png", "/game2_end.png"}) {
    SCOPED_TRACE(name);
    const e2e::Shot end = e2e::LoadShot(dir + name);
    ASSERT_EQ(end.error, "");
    if (std::string(name) == "/game1_end.png") {
      CheckFinishedBoard(end, RowByRow, Skewed, kBuiltIn);
    } else {
      CheckFinishedBoard(end, Skewed, RowByRow, kBuiltIn);
    }
    // The end notice, centred on 263: over the cleared strip, then over the
    // buttons left from "Quit ?", then on the background.
    EXPECT_EQ(ReadText(end, 135, 335, 16), "Press a mouse bu");
    EXPECT_EQ(ReadText(end, 135 + 8 * 30, 335, 2), "y!");
    EXPECT_EQ(end.At(134, 335), 1);
  }

  // The prompts stand on the high-score panel's screen.
  const e2e::Shot again = e2e::LoadShot(dir + "/again1.png");
  const e2e::Shot same = e2e::LoadShot(dir + "/same1.png");
  ASSERT_EQ(again.error, "");
  ASSERT_EQ(same.error, "");
  EXPECT_EQ(ReadText(again, 263 - 8 * 12, 335, 12), "Play again ?");
  EXPECT_EQ(ReadText(same, 263 - 8 * 14, 335, 14), "Same Players ?");
  for (const e2e::Shot* prompt : {&again, &same}) {
    EXPECT_EQ(prompt->At(270, 333), 10);
    EXPECT_EQ(prompt->At(369, 345), 4);
    EXPECT_EQ(prompt->At(300, 344), 10);
  }

  // The second game starts on a cleared board with the same names.
  const e2e::Shot second = e2e::LoadShot(dir + "/board2.png");
  ASSERT_EQ(second.error, "");
  EXPECT_EQ(CardAt(second, LoadDeck(), CellX(0, 1), CellY(1)), 0);
  EXPECT_EQ(second.At(300, 340), 1);
  EXPECT_EQ(ReadText(second, 14, 323, 3), "   ");

  EXPECT_TRUE(e2e::FileExists(dir + "/quintgr.hi"));
}

TEST(KeyboardGame, NewPlayersSeeTheRulesAgain) {
  const std::string dir = e2e::MakeGameDirWithPoints("new-players");
  Script s;
  s << "type Ann" << "key Enter" << "type Bob" << "key Enter";
  PlayGame(s, RowByRow, RowByRow, "game1");
  s << "key Down" << "key y" << "key n";
  s.Shot("rules2") << "type Cy" << "key Enter" << "type Di" << "key Enter";
  s.Shot("board2");
  const e2e::RunResult run = e2e::RunGame(dir, {"--no-mouse", "--clock=2001-02-03T04:05:06"}, s.Text());
  // The script ends in the second game's first turn.
  EXPECT_EQ(run.exitCode, 3) << run.err;
  EXPECT_EQ(Count(run.log, "mode text"), 2);

  std::vector<std::string> want = BuiltInRules();
  want[21] = PromptRow(1, "");
  EXPECT_EQ(SplitLines(e2e::ReadFile(dir + "/rules2.txt")), want);

  const e2e::Shot board = e2e::LoadShot(dir + "/board2.png");
  ASSERT_EQ(board.error, "");
  EXPECT_EQ(CardAt(board, LoadDeck(), CellX(1, 1), CellY(1)), 0);

  // With equal grids both players score the same.
  const e2e::Shot end = e2e::LoadShot(dir + "/game1_end.png");
  ASSERT_EQ(end.error, "");
  EXPECT_EQ(ReadText(end, 14 + 8 * 3, 323, 19), ReadText(end, 369 + 8 * 3, 323, 19));
}

TEST(KeyboardGame, QuitConfirmedLeavesNoHighScores) {
  const std::string dir = e2e::MakeGameDirWithPoints("quit");
  Script s;
  s << "type Ann" << "key Enter" << "type Bob" << "key Enter";
  s.Place({1, 1}).Place({2, 2}).Place({3, 1});
  s << "key Esc";
  s.Shot("quit") << "key N" << "key Esc" << "key y";
  const e2e::RunResult run = e2e::RunGame(dir, {"--no-mouse"}, s.Text());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> log = SplitLines(run.log);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "mode text");
  EXPECT_EQ(log.back(), "exit 0");
  EXPECT_EQ(Count(run.log, "tone"), 0);
  EXPECT_FALSE(e2e::FileExists(dir + "/quintgr.hi"));

  const e2e::Shot quit = e2e::LoadShot(dir + "/quit.png");
  ASSERT_EQ(quit.error, "");
  EXPECT_EQ(ReadText(quit, 263 - 8 * 6, 335, 6), "Quit ?");
  // The question is asked with the cursor shown on the second player's grid.
  EXPECT_EQ(quit.At(CellX(1, 3) + 3, CellY(3) + 8), 15);
}

TEST(KeyboardGame, RulesScreenShowsALoadedTableThatScrolls) {
  const std::string dir = e2e::MakeGameDir("big-points");
  e2e::WriteFile(dir + "/points.ini", "Royal Flush\r\n200\r\nFlush\r\n100\r\n1 pair\r\n7\r\n");
  Script s;
  s.Shot("rules");
  const e2e::RunResult run = e2e::RunGame(dir, {"--no-mouse", "cards.tpg", "points.ini"}, s.Text());
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.out, "");

  // Two rows of 80 characters: each wraps and leaves an empty row, and the
  // screen scrolls up twice, so the top frame and the title row are gone.
  std::vector<std::string> rows = BuiltInRules();
  rows[11] = RulesRow(12, "200");
  rows[17] = RulesRow(18, "100");
  rows[19] = RulesRow(20, " 7") + " ";
  std::vector<std::string> want;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    want.push_back(rows[r]);
    if (r == 11 || r == 17) want.push_back(std::string(80, ' '));
  }
  want.erase(want.begin(), want.begin() + 2);
  // The first prompt still goes to screen row 22, which now holds row 22 of the frame.
  want[21] = PromptRow(1, "");
  EXPECT_EQ(SplitLines(e2e::ReadFile(dir + "/rules.txt")), want);
}

}  // namespace

// SPDX-License-Identifier: MIT
// The rules screen and the name entry on the emulated text console: the 25
// rows character for character (built-in points, and a value of 100 that
// scrolls the screen), the colours, the cursor, and the names as typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "game/hands.h"
#include "platform/machine.h"
#include "platform/render.h"
#include "screens/text_screens.h"

namespace {

using namespace quintgr;

// The screen as the design shows it, each row padded to 80 columns.
std::vector<std::string> RulesRows(const std::vector<std::string>& points) {
  const std::string bar = "═════════════════════════════════════════════════════════════════════════════";
  const std::string empty = "║                                                                             ║";
  std::vector<std::string> rows = {
      "╔" + bar + "╗",
      "║         Quintagridell  Rules            KORVAL Software       June 1990     ║",
      "╠" + bar + "╣",
      empty,
      "║    The aim of this game is to get the best hands with the 25 cards given.   ║",
      "║    Both players receive the same cards.  The winner is the player with the  ║",
      "║    highest score for all ten \"hands\" (5 Vertical and 5 horizontal).         ║",
      empty,
      "║    Press ESC key to abort game.                                             ║",
      empty,
      "║      Scores                                                                 ║",
  };
  const char* names[] = {"Royal Flush", "Running Flush", "4 of a kind", "Straight", "Full House",
                         "3 of a kind", "Flush",         "2 pairs",     "1 pair"};
  for (int i = 0; i < 9; ++i) {
    std::string row = "║        " + points[static_cast<std::size_t>(i)] + "   " + names[i];
    // 63 spaces minus the name's length reach column 78.
    row += std::string(64 - std::string(names[i]).size(), ' ') + "║";
    rows.push_back(row);
  }
  for (int i = 0; i < 4; ++i) rows.push_back(empty);
  rows.push_back("╚" + bar + "╝");
  return rows;
}

std::vector<std::string> ScreenRows() {
  std::vector<std::string> rows;
  const std::string text = platform::TextScreenUtf8(platform::TheMachine());
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    rows.push_back(text.substr(start, end - start));
  }
  return rows;
}

// A row of 79 characters followed by the blank column 80.
std::string Padded(const std::string& row) { return row + " "; }

class TextScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend_ = &testing_support::InstallBackend();
    ScoreTable = kBuiltInScoreTable;
  }
  void TearDown() override { ScoreTable = kBuiltInScoreTable; }
  void Type(const std::string& keys) {
    for (char c : keys) backend_->pendingKeys.push_back(static_cast<std::uint8_t>(c));
  }
  testing_support::FakeBackend* backend_ = nullptr;
};

TEST_F(TextScreensTest, RulesScreenWithTheBuiltInPoints) {
  ShowRulesScreen();
  const std::vector<std::string> want = RulesRows({"35", "30", "16", "12", "10", " 6", " 5", " 3", " 1"});
  const std::vector<std::string> got = ScreenRows();
  ASSERT_EQ(got.size(), 25u);
  for (std::size_t r = 0; r < 25; ++r) EXPECT_EQ(got[r], Padded(want[r])) << "row " << r + 1;

  const platform::TextScreen& t = platform::TheMachine().text;
  for (const platform::TextCell& cell : t.cells) ASSERT_EQ(cell.attr, 0x17);
  EXPECT_EQ(t.column, 80);
  EXPECT_EQ(t.row, 25);
  // The frame is made of code page 437 box characters.
  EXPECT_EQ(t.cells[0].ch, 201);
  EXPECT_EQ(t.cells[1].ch, 205);
  EXPECT_EQ(t.cells[78].ch, 187);
  EXPECT_EQ(t.cells[80].ch, 186);
  EXPECT_EQ(t.cells[160].ch, 204);
  EXPECT_EQ(t.cells[160 + 78].ch, 185);
  EXPECT_EQ(t.cells[24 * 80].ch, 200);
  EXPECT_EQ(t.cells[24 * 80 + 78].ch, 188);
}

TEST_F(TextScreensTest, RulesScreenShowsTheTableInForce) {
  ScoreTable = {0, 255, 9, 12, 10, 6, 5, 3, 2, 0};
  ShowRulesScreen();
  const std::vector<std::string> want = RulesRows({" 0", "255", " 9", "12", "10", " 6", " 5", " 3", " 2"});
  const std::vector<std::string> got = ScreenRows();
  // The row of 255 is 80 characters long: it wraps, leaves an empty row, and
  // the screen scrolls up by one, so the top frame row is gone.
  std::vector<std::string> expected;
  for (std::size_t r = 1; r < 25; ++r) {
    expected.push_back(r == 12 ? want[r] : Padded(want[r]));
    if (r == 12) expected.push_back(std::string(80, ' '));
  }
  ASSERT_EQ(expected.size(), 25u);
  ASSERT_EQ(got.size(), 25u);
  for (std::size_t r = 0; r < 25; ++r) EXPECT_EQ(got[r], expected[r]) << "row " << r + 1;
}

TEST_F(TextScreensTest, NamesAreTypedIntoTheFrame) {
  ShowRulesScreen();
  Type("Ann Lee\r");
  Type("\r");
  AskPlayerNames(PlayerName[0], PlayerName[1]);
  EXPECT_EQ(PlayerName[0], "Ann Lee");
  EXPECT_EQ(PlayerName[1], "");  // Enter at once gives an empty name

  const std::vector<std::string> rows = ScreenRows();
  EXPECT_EQ(rows[21], "║   Please enter the name of Player 1 : Ann Lee                               ║ ");
  EXPECT_EQ(rows[22], "║   Please enter the name of Player 2 :                                       ║ ");
  EXPECT_EQ(rows[23], "║                                                                             ║ ");
  for (const platform::TextCell& cell : platform::TheMachine().text.cells) ASSERT_EQ(cell.attr, 0x17);
}

TEST_F(TextScreensTest, NamesKeepSpacesCaseAndEditing) {
  ShowRulesScreen();
  // Backspace deletes one character, Escape the whole line typed so far.
  Type("  xY\bZ \r");
  Type("wrong\x1b");
  Type("Bob\r");
  AskPlayerNames(PlayerName[0], PlayerName[1]);
  EXPECT_EQ(PlayerName[0], "  xZ ");
  EXPECT_EQ(PlayerName[1], "Bob");
}

TEST_F(TextScreensTest, AgainstTheComputerTheSecondNameIsShownAnswered) {
  ShowRulesScreen();
  Type("Ann\r");
  Type("Bob\r");  // must stay unread: the second prompt does not wait
  AskPlayerNames(PlayerName[0], PlayerName[1], std::string(ComputerName));
  EXPECT_EQ(PlayerName[0], "Ann");
  EXPECT_EQ(PlayerName[1], "Computer");
  EXPECT_EQ(backend_->pendingKeys.size(), 4u);

  const std::vector<std::string> rows = ScreenRows();
  EXPECT_EQ(rows[21], "║   Please enter the name of Player 1 : Ann                                   ║ ");
  EXPECT_EQ(rows[22], "║   Please enter the name of Player 2 : Computer                              ║ ");
  for (const platform::TextCell& cell : platform::TheMachine().text.cells) ASSERT_EQ(cell.attr, 0x17);
  // The cursor stands where Enter would have left it.
  EXPECT_EQ(platform::TheMachine().text.column, 1);
  EXPECT_EQ(platform::TheMachine().text.row, 24);
}

}  // namespace

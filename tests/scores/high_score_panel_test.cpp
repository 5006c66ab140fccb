// SPDX-License-Identifier: MIT
// The high-score panel on the emulated EGA: its geometry, the texts in
// their columns, the yellow rows of this game's results, and the layout for
// names too long for the original formula.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "fixtures.h"
#include "game/board.h"
#include "platform/font.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "scores/high_score_panel.h"
#include "scores/high_scores.h"
#include "screens/text_screens.h"

namespace {

using namespace quintgr;

const std::string kDate = " 5 JUN 1990";

int Pixel(int x, int y) { return platform::TheMachine().gfx.pages[0][static_cast<std::size_t>(y * 640 + x)]; }

// Text at (x, y) by its top-left corner: every glyph pixel in colour, every
// other pixel of the character cells in the panel colour.
::testing::AssertionResult TextAt(int x, int y, std::string_view text, int colour) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    const std::uint8_t* glyph = platform::kFont8x8[static_cast<std::uint8_t>(text[k])];
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        const int px = x + 8 * static_cast<int>(k) + col;
        const int want = (glyph[row] & (0x80 >> col)) ? colour : 3;
        if (Pixel(px, y + row) != want) {
          return ::testing::AssertionFailure() << "\"" << text << "\" at (" << x << "," << y << "): pixel (" << px
                                               << "," << y + row << ") is " << Pixel(px, y + row) << ", want "
                                               << want;
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

class Panel : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::InstallGraphicsBackend();
    DateText = kDate;
    Scores[0].Total = 40;
    Scores[1].Total = 30;
    PlayerName[0] = "Annie6";
    PlayerName[1] = "Bob";
  }
};

HighScoreList ListOf(const std::vector<HighScoreEntry>& entries) {
  HighScoreList list{};
  for (std::size_t k = 0; k < entries.size(); ++k) list[k + 1] = entries[k];
  return list;
}

// The box from (x1, y1) to (x2, y2) is filled with colour and has none of it
// just outside.
::testing::AssertionResult BoxCorners(int x1, int y1, int x2, int y2, int colour) {
  const int inside[][2] = {{x1, y1}, {x2, y1}, {x1, y2}, {x2, y2}};
  for (const auto& p : inside) {
    if (Pixel(p[0], p[1]) != colour) return ::testing::AssertionFailure() << "(" << p[0] << "," << p[1] << ")";
  }
  const int outside[][2] = {{x1 - 1, y1}, {x1, y1 - 1}, {x2 + 1, y2}, {x2, y2 + 1}};
  for (const auto& p : outside) {
    if (p[0] < 0 || p[0] > 639 || p[1] < 0 || p[1] > 349) continue;
    if (Pixel(p[0], p[1]) == colour) return ::testing::AssertionFailure() << "(" << p[0] << "," << p[1] << ") outside";
  }
  return ::testing::AssertionSuccess();
}

TEST(NumberText, RightAlignedOrWhole) {
  EXPECT_EQ(NumberText(1, 2), " 1");
  EXPECT_EQ(NumberText(10, 2), "10");
  EXPECT_EQ(NumberText(40, 4), "  40");
  EXPECT_EQ(NumberText(-5, 4), "  -5");
  EXPECT_EQ(NumberText(12345, 4), "12345");
  EXPECT_EQ(NumberText(0, 0), "0");
}

TEST_F(Panel, GeometryOfTheExample) {
  // L = 6: x0 203, x1 235, x2 283, x3 339, y0 94.
  DrawHighScorePanel(ListOf({{40, kDate, "Annie6"}, {35, " 4 JUN 1990", "Cy"}}));
  EXPECT_TRUE(BoxCorners(193, 94, 445, 261, 3));
  EXPECT_EQ(Pixel(199, 97), 1);  // frame (199,97)-(441,258)
  EXPECT_EQ(Pixel(441, 97), 1);
  EXPECT_EQ(Pixel(199, 258), 1);
  EXPECT_EQ(Pixel(441, 258), 1);
  EXPECT_EQ(Pixel(320, 97), 1);
  EXPECT_EQ(Pixel(200, 98), 3);
  EXPECT_EQ(Pixel(198, 97), 3);
  EXPECT_TRUE(TextAt(255, 104, "High Scores List", 1));
  EXPECT_TRUE(TextAt(235, 134, "Name", 1));
  EXPECT_TRUE(TextAt(291, 134, "Score", 1));
  EXPECT_TRUE(TextAt(347, 134, "Date", 1));
  for (int i = 1; i <= 10; ++i) EXPECT_TRUE(TextAt(209, 144 + 10 * i, NumberText(i, 2), 1)) << i;
  EXPECT_TRUE(TextAt(235, 154, "Annie6", 14));
  EXPECT_TRUE(TextAt(283, 154, "  40", 14));
  EXPECT_TRUE(TextAt(339, 154, kDate, 14));
  EXPECT_TRUE(TextAt(235, 164, "Cy    ", 1));
  EXPECT_TRUE(TextAt(283, 164, "  35", 1));
  EXPECT_TRUE(TextAt(339, 164, " 4 JUN 1990", 1));
  EXPECT_TRUE(TextAt(235, 174, std::string(6 + 4 + 3 + 11, ' '), 1)) << "empty places show only their number";
  EXPECT_EQ(GetColor(), 1);
}

TEST_F(Panel, YellowRowsAreTheResultsOfThisGameAndTheirTwins) {
  DrawHighScorePanel(ListOf({
      {40, kDate, "Annie6"},         // this game, player 1
      {40, kDate, "Annie6"},         // an older entry of the same day: yellow too
      {40, kDate, "annie6"},         // names compare with case
      {40, " 4 JUN 1990", "Annie6"}, // another day
      {35, kDate, "Annie6"},         // another score
      {30, kDate, "Bob"},            // this game, player 2
      {-3, kDate, "Bob"},            // not a used place
  }));
  const int colours[] = {14, 14, 1, 1, 1, 14};
  for (int i = 1; i <= 6; ++i) {
    EXPECT_TRUE(TextAt(283, 144 + 10 * i, NumberText(i == 5 ? 35 : i == 6 ? 30 : 40, 4), colours[i - 1])) << i;
  }
  EXPECT_TRUE(TextAt(235, 214, std::string(24, ' '), 1));

  // Against the computer only player 1's result was entered: an older
  // "Computer" entry of the day with the computer's score stays blue.
  PlayerName[1] = "Computer";
  DrawHighScorePanel(ListOf({{40, kDate, "Annie6"}, {30, kDate, "Computer"}}), {true, false});
  EXPECT_TRUE(TextAt(291, 154, "  40", 14));  // names of 8: the score column at 291
  EXPECT_TRUE(TextAt(291, 164, "  30", 1));
}

TEST_F(Panel, AnEmptyListShowsTitleHeadingsAndNumbers) {
  DrawHighScorePanel(HighScoreList{});
  // W = 0: x0 227, x1 259, x2 259, x3 315; "Score" overlaps "Name".
  EXPECT_TRUE(BoxCorners(217, 94, 421, 261, 3));
  EXPECT_TRUE(TextAt(255, 104, "High Scores List", 1));
  EXPECT_TRUE(TextAt(323, 134, "Date", 1));
  for (int i = 1; i <= 10; ++i) EXPECT_TRUE(TextAt(233, 144 + 10 * i, NumberText(i, 2), 1)) << i;
  for (int i = 1; i <= 10; ++i) EXPECT_TRUE(TextAt(259, 144 + 10 * i, std::string(15, ' '), 1)) << i;
}

TEST_F(Panel, LongNamesAreCutToKeepThePanelOnTheScreen) {
  // 54 characters still fit the original layout: panel (1,94)-(637,261).
  const std::string name54(54, 'N');
  DrawHighScorePanel(ListOf({{40, kDate, name54}}));
  EXPECT_TRUE(BoxCorners(1, 94, 637, 261, 3));
  EXPECT_TRUE(TextAt(43, 154, name54, 1));

  for (std::size_t length : {55u, 60u, 126u, 255u}) {
    SetUp();
    std::string name;
    for (std::size_t k = 0; k < length; ++k) name += static_cast<char>('A' + k % 26);
    PlayerName[0] = name;
    DrawHighScorePanel(ListOf({{40, kDate, name}, {10, kDate, "x"}}));
    EXPECT_TRUE(BoxCorners(1, 94, 637, 261, 3)) << length;
    EXPECT_TRUE(TextAt(43, 154, name.substr(0, 54), 14)) << length;
    EXPECT_TRUE(TextAt(475, 154, "  40", 14)) << length;
    EXPECT_TRUE(TextAt(531, 154, kDate, 14)) << length;
    EXPECT_TRUE(TextAt(43, 164, "x", 1)) << length;
  }
}

}  // namespace

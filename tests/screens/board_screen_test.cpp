// SPDX-License-Identifier: MIT
// The board screen drawn on the emulated EGA with the fake backend: grid
// lines, title texts, card pictures, score labels with their clearing bars,
// the total line and the XOR cursor, checked pixel by pixel.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/startup.h"
#include "fixtures.h"
#include "game/board.h"
#include "platform/font.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "platform/picture.h"
#include "screens/board_screen.h"
#include "screens/card_file.h"
#include "screens/text_screens.h"

namespace {

using namespace quintgr;

int Pixel(int x, int y) { return platform::TheMachine().gfx.pages[0][static_cast<std::size_t>(y * 640 + x)]; }

// Checks that text stands at (x, y) by its top-left corner: glyph pixels in
// colour, the rest of each character cell in background.
::testing::AssertionResult TextAt(int x, int y, std::string_view text, int colour, int background) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    const std::uint8_t* glyph = platform::kFont8x8[static_cast<std::uint8_t>(text[k])];
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        const int px = x + 8 * static_cast<int>(k) + col;
        const int want = (glyph[row] & (0x80 >> col)) ? colour : background;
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

// Only the glyph pixels: in colour.
::testing::AssertionResult GlyphsAt(int x, int y, std::string_view text, int colour) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    const std::uint8_t* glyph = platform::kFont8x8[static_cast<std::uint8_t>(text[k])];
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        const int px = x + 8 * static_cast<int>(k) + col;
        if ((glyph[row] & (0x80 >> col)) && Pixel(px, y + row) != colour) {
          return ::testing::AssertionFailure() << "\"" << text << "\": pixel (" << px << "," << y + row << ")";
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// A 50x55 picture whose colour depends on the position, never 0.
std::vector<std::uint8_t> PatternPicture(int seed) {
  platform::PixelImage image{50, 55, {}};
  for (int y = 0; y < 55; ++y) {
    for (int x = 0; x < 50; ++x) image.pixels.push_back(static_cast<std::uint8_t>((x + 3 * y + seed) % 15 + 1));
  }
  return platform::EncodePicture(image);
}

bool PictureAt(int x0, int y0, int seed) {
  for (int y = 0; y < 55; ++y) {
    for (int x = 0; x < 50; ++x) {
      if (Pixel(x0 + x, y0 + y) != (x + 3 * y + seed) % 15 + 1) return false;
    }
  }
  return true;
}

class BoardScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::InstallGraphicsBackend();
    ClearBoards();
  }
};

TEST_F(BoardScreenTest, GridLinesInLightBlueOnBlue) {
  DrawBoardScreen();
  EXPECT_EQ(platform::TheMachine().gfx.bkColor, 1);
  for (int i = 0; i <= 5; ++i) {
    for (int y : {40, 180, 320}) {
      EXPECT_EQ(Pixel(14 + 51 * i, y), 9) << i;
      EXPECT_EQ(Pixel(369 + 51 * i, y), 9) << i;
    }
    for (int x : {15, 140, 268}) EXPECT_EQ(Pixel(x, 39 + 56 * i), 9) << i;
    for (int x : {370, 500, 623}) EXPECT_EQ(Pixel(x, 39 + 56 * i), 9) << i;
  }
  // Vertical lines start at y 40 and end at 320; horizontal ones span 15..268.
  EXPECT_EQ(Pixel(14, 39), 0);
  EXPECT_EQ(Pixel(14, 321), 0);
  EXPECT_EQ(Pixel(269, 39), 0);
  EXPECT_EQ(Pixel(624, 39), 0);
  // Inside a cell and between the grids nothing is drawn.
  EXPECT_EQ(Pixel(40, 60), 0);
  EXPECT_EQ(Pixel(320, 100), 0);
  EXPECT_EQ(Pixel(625, 100), 0);
}

TEST_F(BoardScreenTest, TitleBoxTextsAndClock) {
  DrawBoardScreen();
  EXPECT_EQ(Pixel(200, 0), 3);
  EXPECT_EQ(Pixel(440, 25), 3);
  EXPECT_EQ(Pixel(199, 0), 0);
  EXPECT_EQ(Pixel(200, 26), 0);
  // Vertically centred: the text tops stand 4 pixels above the given y.
  EXPECT_TRUE(TextAt(205, 4, "Quintagridell", 1, 3));
  EXPECT_TRUE(TextAt(205, 15, "KORVAL Software", 1, 3));
  EXPECT_TRUE(TextAt(435 - 8 * 11, 4, "Version 1.3", 1, 3));
  EXPECT_TRUE(TextAt(435 - 8 * 9, 15, "June 1990", 1, 3));
  // The clock face beside the box, and the settings left for what follows.
  EXPECT_EQ(Pixel(452, 13), 3);
  const auto& g = platform::TheMachine().gfx;
  EXPECT_EQ(g.justifyH, LeftText);
  EXPECT_EQ(g.justifyV, TopText);
}

TEST_F(BoardScreenTest, CardPicturesGoToTheCentreAndIntoCells) {
  DrawBoardScreen();
  CardImages[5] = PatternPicture(5);
  CardImages[52] = PatternPicture(9);

  ShowCurrentCard(5);
  EXPECT_TRUE(PictureAt(295, 146, 5));
  EXPECT_EQ(Pixel(294, 146), 0);
  EXPECT_EQ(Pixel(345, 200), 0);
  EXPECT_EQ(Pixel(295, 201), 0);
  ShowCurrentCard(52);
  EXPECT_TRUE(PictureAt(295, 146, 9));

  // A picture at a cell origin fills the cell between its grid lines.
  PlaceCard(1, 52, 5, 5);
  EXPECT_TRUE(PictureAt(574, 264, 9));
  EXPECT_EQ(Pixel(573, 264), 9);
  EXPECT_EQ(Pixel(624, 318), 9);
  EXPECT_EQ(Pixel(600, 263), 9);
  EXPECT_EQ(Pixel(600, 319), 9);
  EXPECT_EQ(Board[1][5][5], 52);
  EXPECT_EQ(Board[0][5][5], 0);

  DrawCardInCell(0, 5, 2, 3);
  EXPECT_TRUE(PictureAt(66, 152, 5));
  EXPECT_EQ(Board[0][2][3], 0);  // drawing alone stores nothing
}

TEST_F(BoardScreenTest, CellOrigins) {
  EXPECT_EQ(CellOrigin(0, 1, 1).x, 15);
  EXPECT_EQ(CellOrigin(0, 1, 1).y, 40);
  EXPECT_EQ(CellOrigin(0, 5, 5).x, 219);
  EXPECT_EQ(CellOrigin(0, 5, 5).y, 264);
  EXPECT_EQ(CellOrigin(1, 1, 2).x, 370);
  EXPECT_EQ(CellOrigin(1, 1, 2).y, 96);
  EXPECT_EQ(CellOrigin(1, 5, 1).x, 574);
}

TEST_F(BoardScreenTest, ScoreLabelsAndTotalLineOfThePlayer) {
  DrawBoardScreen();
  // Paint the label areas so that the clearing bars show.
  SetFillStyle(SolidFill, 12);
  Bar(0, 26, 639, 38);
  Bar(270, 60, 368, 300);
  Bar(0, 321, 639, 332);
  // A prompt may have left right-justified text; labels stay left-aligned.
  SetTextJustify(RightText, TopText);

  PlayerName = {"Ann", "Bob"};
  Scores[0].Lines = {0, 1, 12, 0, 35, 100, 6, 0, 3, 10, 5};
  Scores[0].Total = 7;
  DrawScores(0);

  const int columnX[] = {24, 75, 126, 177, 228};
  const char* columnText[] = {" 1", "12", " 0", "35", "100"};
  for (int c = 0; c < 4; ++c) {
    EXPECT_TRUE(TextAt(columnX[c], 30, columnText[c], 7, 1)) << c;
    EXPECT_EQ(Pixel(columnX[c] + 16, 38), 1) << c;  // the bar is 17 by 9
    EXPECT_EQ(Pixel(columnX[c] + 17, 30), 12) << c;
    EXPECT_EQ(Pixel(columnX[c] - 1, 30), 12) << c;
  }
  // Three digits are wider than the 17-pixel bar: the last one reaches past it.
  EXPECT_TRUE(TextAt(228, 30, "10", 7, 1));
  EXPECT_TRUE(GlyphsAt(244, 30, "0", 7));
  const std::uint8_t* zero = platform::kFont8x8[static_cast<std::uint8_t>('0')];
  for (int row = 0; row < 8; ++row) {
    for (int col = 1; col < 8; ++col) {
      if (!(zero[row] & (0x80 >> col))) {
        EXPECT_EQ(Pixel(244 + col, 30 + row), 12);
      }
    }
  }

  const char* rowText[] = {" 6", " 0", " 3", "10", " 5"};
  for (int r = 0; r < 5; ++r) {
    const int y = r * 56 + 63;
    EXPECT_TRUE(TextAt(272, y, rowText[r], 7, 1)) << r;
    EXPECT_EQ(Pixel(288, y + 8), 1) << r;
    EXPECT_EQ(Pixel(289, y), 12) << r;
    EXPECT_EQ(Pixel(272, y + 9), 12) << r;
  }
  // Player 1's row labels (x 351) are untouched.
  EXPECT_EQ(Pixel(351, 63), 12);

  // "Ann  Total score =   7": 22 characters, the bar from x + 25 to x + 176.
  const std::string total = "Ann  Total score =   7";
  ASSERT_EQ(total.size(), 22u);
  EXPECT_TRUE(TextAt(14 + 32, 323, total.substr(4), 7, 1));
  for (int y = 323; y <= 331; ++y) {
    EXPECT_EQ(Pixel(38, y), 12) << y;  // the first 25 columns keep what was there
    EXPECT_EQ(Pixel(39, y), 1) << y;
    EXPECT_EQ(Pixel(190, y), 1) << y;
    EXPECT_EQ(Pixel(191, y), 12) << y;
  }
  EXPECT_EQ(Pixel(100, 331), 1);
  EXPECT_EQ(Pixel(100, 332), 12);
  EXPECT_EQ(Pixel(39, 322), 12);
  // The name's glyphs are drawn over the old paint.
  const std::uint8_t* a = platform::kFont8x8[static_cast<std::uint8_t>('A')];
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) {
      EXPECT_EQ(Pixel(14 + col, 323 + row), (a[row] & (0x80 >> col)) ? 7 : 12);
    }
  }

  const auto& g = platform::TheMachine().gfx;
  EXPECT_EQ(g.color, 7);
  EXPECT_EQ(g.fillColor, 1);
  EXPECT_EQ(g.justifyH, LeftText);
  EXPECT_EQ(g.justifyV, TopText);
}

TEST_F(BoardScreenTest, SecondPlayersLabelsAndWideTotal) {
  DrawBoardScreen();
  PlayerName = {"Ann", "Bo"};
  Scores[1].Lines = {0, 0, 0, 0, 0, 1, 30, 0, 0, 0, 16};
  Scores[1].Total = 1047;
  DrawScores(1);
  EXPECT_TRUE(TextAt(379, 30, " 0", 7, 1));
  EXPECT_TRUE(TextAt(583, 30, " 1", 7, 1));
  EXPECT_TRUE(TextAt(351, 63, "30", 7, 1));
  EXPECT_TRUE(TextAt(351, 287, "16", 7, 1));
  // A total of 1000 or more takes four characters.
  EXPECT_TRUE(GlyphsAt(369, 323, "Bo  ", 7));
  EXPECT_TRUE(TextAt(369 + 32, 323, "Total score = 1047", 7, 1));
  // Player 0's labels have not been drawn.
  EXPECT_EQ(Pixel(272 + 8, 63 + 2), 0);
  EXPECT_EQ(Pixel(24 + 9, 31), 0);
}

TEST_F(BoardScreenTest, CursorIsAWhiteXDrawnByExclusiveOr) {
  BuildCursorImage();
  ASSERT_EQ(CursorImageSize, 6u * 4 * 40 + 6);
  platform::PixelImage cursor;
  ASSERT_TRUE(platform::DecodePicture(CursorImage, cursor));
  ASSERT_EQ(cursor.width, 48);
  ASSERT_EQ(cursor.height, 40);
  // The strokes' ends, in picture coordinates (box 100,100 to 147,139).
  for (auto [x, y] : {std::pair{2, 0}, {3, 0}, {47, 37}, {0, 2}, {44, 39}, {0, 37}, {45, 0}, {47, 3}, {3, 39}}) {
    EXPECT_EQ(cursor.At(x, y), 15) << x << "," << y;
  }
  for (auto [x, y] : {std::pair{0, 0}, {47, 39}, {47, 0}, {0, 39}, {24, 0}, {0, 20}}) {
    EXPECT_EQ(cursor.At(x, y), 0) << x << "," << y;
  }
  // Captured from page 1; page 0 stays blank and is active again.
  EXPECT_EQ(platform::TheMachine().gfx.activePage, 0);
  EXPECT_EQ(Pixel(102, 100), 0);

  DrawBoardScreen();
  CardImages[7] = PatternPicture(7);
  PlaceCard(0, 7, 3, 3);
  const platform::Page before = platform::TheMachine().gfx.pages[0];
  DrawCursor(0, 3, 3);
  const Point o = CellOrigin(0, 3, 3);
  // Covers x + 1..x + 48 and y + 8..y + 47; white pixels invert what lies below.
  EXPECT_EQ(Pixel(o.x + 1 + 2, o.y + 8), ((3 + 3 * 8 + 7) % 15 + 1) ^ 15);
  EXPECT_EQ(Pixel(o.x + 1, o.y + 8), (1 + 3 * 8 + 7) % 15 + 1);
  EXPECT_NE(platform::TheMachine().gfx.pages[0], before);
  DrawCursor(0, 3, 3);
  EXPECT_EQ(platform::TheMachine().gfx.pages[0], before);

  DrawCursor(1, 1, 5);
  EXPECT_EQ(Pixel(370 + 1 + 2, 264 + 8), 15);
  DrawCursor(1, 1, 5);
  EXPECT_EQ(platform::TheMachine().gfx.pages[0], before);
}

}  // namespace

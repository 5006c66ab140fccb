// SPDX-License-Identifier: MIT
// What the monitor shows: the graphics page through the background colour,
// the text screen in the 8x14 font, the text screen as UTF-8, the code page
// 437 tables and the generated fonts.
#include "platform/render.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "fixtures.h"
#include "platform/font.h"
#include "platform/graph.h"

namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

std::uint8_t At(const std::vector<std::uint8_t>& screen, int x, int y) {
  return screen[static_cast<std::size_t>(y * kScreenWidth + x)];
}

TEST(RenderTest, PaletteIsTheDefaultEga) {
  const std::uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                      0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int i = 0; i < 16; ++i) {
    const platform::Rgb c = platform::kEgaPalette[static_cast<std::size_t>(i)];
    EXPECT_EQ(static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b), expected[i]) << i;
  }
}

TEST(RenderTest, GraphicsShowTheVisualPageWithZeroInTheBackgroundColour) {
  testing_support::InstallGraphicsBackend();
  SetBkColor(1);
  PutPixel(10, 10, 14);
  SetActivePage(1);
  PutPixel(20, 20, 4);

  auto screen = platform::RenderScreen(platform::TheMachine());
  ASSERT_EQ(screen.size(), static_cast<std::size_t>(kScreenWidth * kScreenHeight));
  EXPECT_EQ(At(screen, 10, 10), 14);
  EXPECT_EQ(At(screen, 0, 0), 1);
  EXPECT_EQ(At(screen, 20, 20), 1);  // page 1 is drawn on but not shown
  EXPECT_EQ(platform::TheMachine().gfx.pages[0][0], 0);  // the page keeps value 0

  SetVisualPage(1);
  screen = platform::RenderScreen(platform::TheMachine());
  EXPECT_EQ(At(screen, 20, 20), 4);
  EXPECT_EQ(At(screen, 10, 10), 1);
}

TEST(RenderTest, TextModeDrawsCellsInThe8x14Font) {
  platform::Machine m;
  auto& cells = m.text.cells;
  cells[0] = {'A', 0x1E};                       // yellow on blue, top left
  cells[80 * 24 + 79] = {0xDB, 0xF0};           // black full block on bright white, bottom right
  cells[80 * 3 + 5] = {0, 0x4F};                // code 0 is blank: only the background
  const auto screen = platform::RenderScreen(m);
  for (int row = 0; row < 14; ++row) {
    for (int col = 0; col < 8; ++col) {
      const bool on = (platform::kFont8x14['A'][row] & (0x80 >> col)) != 0;
      EXPECT_EQ(At(screen, col, row), on ? 14 : 1);
      EXPECT_EQ(At(screen, 632 + col, 336 + row), 0);
      EXPECT_EQ(At(screen, 40 + col, 42 + row), 4);
    }
  }
  EXPECT_EQ(At(screen, 8, 0), 0);  // a default cell: light grey space on black
  EXPECT_EQ(At(screen, 639, 335), 0);
}

TEST(RenderTest, TextScreenAsUtf8Lines) {
  platform::Machine m;
  const char* hello = "Hello";
  for (int i = 0; i < 5; ++i) m.text.cells[static_cast<std::size_t>(i)].ch = static_cast<std::uint8_t>(hello[i]);
  m.text.cells[80 * 2 + 0].ch = 3;     // heart
  m.text.cells[80 * 2 + 1].ch = 0xC9;  // box corner
  m.text.cells[80 * 2 + 2].ch = 0;
  m.text.cells[80 * 2 + 3].ch = 0x81;  // u umlaut
  m.text.cells[80 * 24 + 79].ch = '!';

  const std::string text = platform::TextScreenUtf8(m);
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(lines[0], "Hello" + std::string(75, ' '));
  EXPECT_EQ(lines[1], std::string(80, ' '));
  EXPECT_EQ(lines[2], "\u2665\u2554 \u00FC" + std::string(76, ' '));
  EXPECT_EQ(lines[24], std::string(79, ' ') + "!");
}

TEST(RenderTest, CodePage437BothWays) {
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    const char32_t u = platform::Cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(seen.insert(u).second) << "code " << code << " shares U+" << std::hex << static_cast<unsigned>(u);
    EXPECT_EQ(platform::UnicodeToCp437(u), code);
  }
  struct Case {
    char32_t u;
    int code;
  };
  for (const Case& c : {Case{U'A', 65}, Case{U' ', 32}, Case{U'~', 126}, Case{U'\u263A', 1}, Case{U'\u2660', 6},
                        Case{U'\u2302', 127}, Case{U'\u00C7', 128}, Case{U'\u2592', 177}, Case{U'\u03B1', 224},
                        Case{U'\u00A0', 255}, Case{U'\u03B2', 225}, Case{U'\n', -1}, Case{U'\x7F', -1},
                        Case{U'\u20AC', -1}, Case{U'\U0001F600', -1}}) {
    EXPECT_EQ(platform::UnicodeToCp437(c.u), c.code) << std::hex << static_cast<unsigned>(c.u);
  }
}

// The fonts came out of the generator in code order with the right glyphs.
TEST(RenderTest, GeneratedFontsHoldTheCodePage) {
  const auto blank8 = [](int c) {
    for (int r = 0; r < 8; ++r)
      if (platform::kFont8x8[c][r] != 0) return false;
    return true;
  };
  const auto blank14 = [](int c) {
    for (int r = 0; r < 14; ++r)
      if (platform::kFont8x14[c][r] != 0) return false;
    return true;
  };
  for (int c : {0, 32, 255}) {
    EXPECT_TRUE(blank8(c)) << c;
    EXPECT_TRUE(blank14(c)) << c;
  }
  for (int c : {1, 3, 4, 5, 6, 16, 17, 48, 65, 97, 126, 127, 0x81, 0xC9, 0xB1, 0xE1, 0xFE}) {
    EXPECT_FALSE(blank8(c)) << c;
    EXPECT_FALSE(blank14(c)) << c;
  }
  // Every visible character has a picture of its own: no double box line drawn
  // as a single one, no letter drawn as a copy of another glyph, and only the
  // spaces are blank. (The 8x8 sets draw some Greek letters, codes 224..239,
  // with look-alikes of other characters; those may repeat.)
  const std::set<int> mayBeBlank = {0, 32, 255};
  std::set<std::string> seen8, seen14;  // each glyph's bytes
  for (int c = 0; c < 256; ++c) {
    if (blank8(c)) {
      EXPECT_TRUE(mayBeBlank.count(c)) << "8x8 code " << c << " is blank";
    } else {
      const bool greek = c >= 224 && c <= 239;
      if (!greek) {
        EXPECT_TRUE(seen8.insert(std::string(platform::kFont8x8[c], platform::kFont8x8[c] + 8)).second) << "8x8 code " << c;
      }
    }
    if (blank14(c)) {
      EXPECT_TRUE(mayBeBlank.count(c)) << "8x14 code " << c << " is blank";
    } else {
      EXPECT_TRUE(seen14.insert(std::string(platform::kFont8x14[c], platform::kFont8x14[c] + 14)).second) << "8x14 code " << c;
    }
  }
  for (int r = 0; r < 8; ++r) EXPECT_EQ(platform::kFont8x8[0xDB][r], 0xFF);
  for (int r = 0; r < 14; ++r) EXPECT_EQ(platform::kFont8x14[0xDB][r], 0xFF);
  // The lower half block fills exactly the bottom half of the cell.
  for (int r = 0; r < 4; ++r) EXPECT_EQ(platform::kFont8x8[0xDC][r], 0) << r;
  for (int r = 4; r < 8; ++r) EXPECT_EQ(platform::kFont8x8[0xDC][r], 0xFF) << r;
  for (int r = 0; r < 7; ++r) EXPECT_EQ(platform::kFont8x14[0xDC][r], 0) << r;
  for (int r = 7; r < 14; ++r) EXPECT_EQ(platform::kFont8x14[0xDC][r], 0xFF) << r;
  // The left vertical bar of box drawing runs through every row, in the middle.
  for (int r = 0; r < 14; ++r) EXPECT_EQ(platform::kFont8x14[0xB3][r], 0x18) << r;
}

}  // namespace

// SPDX-License-Identifier: MIT
// The graphics layer on the emulated EGA: pixel-exact primitives, the
// picture record layout, clipping of any argument, the mode switches and the
// error when graphics were never entered.
#include "platform/graph.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "e2e.h"
#include "fixtures.h"
#include "platform/backend.h"
#include "platform/font.h"
#include "platform/machine.h"

namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

platform::GraphicsState& Gfx() { return platform::TheMachine().gfx; }

int Px(int page, int x, int y) { return Gfx().pages[static_cast<std::size_t>(page)][static_cast<std::size_t>(y * kScreenWidth + x)]; }

// Count of pixels of the page that hold colour.
int Count(int page, int colour) {
  int n = 0;
  for (auto v : Gfx().pages[static_cast<std::size_t>(page)]) n += v == colour;
  return n;
}

class GraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend_ = &testing_support::InstallGraphicsBackend();
    ASSERT_TRUE(Gfx().initialised);
  }
  testing_support::FakeBackend* backend_ = nullptr;
};

// The step-by-step integer Bresenham walk, the reference for Line.
std::vector<std::pair<int, int>> Walk(int x0, int y0, int x1, int y1) {
  std::vector<std::pair<int, int>> points;
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    points.emplace_back(x0, y0);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
  return points;
}

TEST_F(GraphTest, InitGraphEntersTheModeWithDefaults) {
  const auto& g = Gfx();
  EXPECT_EQ(platform::TheMachine().mode, platform::ScreenMode::Graphics);
  EXPECT_EQ(g.activePage, 0);
  EXPECT_EQ(g.visualPage, 0);
  EXPECT_EQ(g.bkColor, 0);
  EXPECT_EQ(GetColor(), 15);
  EXPECT_EQ(g.fillColor, 15);
  EXPECT_EQ(g.justifyH, LeftText);
  EXPECT_EQ(g.justifyV, TopText);
  EXPECT_EQ(Count(0, 0) + Count(1, 0), 2 * kScreenWidth * kScreenHeight);
  EXPECT_EQ(GetMaxX(), 639);
  EXPECT_EQ(GetMaxY(), 349);
  EXPECT_GE(RegisterBGIdriver(), 0);
}

TEST_F(GraphTest, RestoreAndSetGraphModeResetEverySetting) {
  const std::string log = ::testing::TempDir() + "graph_modes.log";
  platform::OpenTranscript(log);
  SetActivePage(1);
  SetVisualPage(1);
  SetBkColor(1);
  SetColor(4);
  SetFillStyle(SolidFill, 9);
  SetTextJustify(CenterText, CenterText);
  Bar(0, 0, 10, 10);
  RestoreCrtMode();
  EXPECT_EQ(platform::TheMachine().mode, platform::ScreenMode::Text);
  SetGraphMode(EGAHi);
  platform::OpenTranscript("");

  const auto& g = Gfx();
  EXPECT_EQ(platform::TheMachine().mode, platform::ScreenMode::Graphics);
  EXPECT_EQ(std::tie(g.activePage, g.visualPage, g.bkColor, g.color, g.fillStyle, g.fillColor, g.justifyH, g.justifyV),
            std::make_tuple(0, 0, 0, 15, SolidFill, 15, LeftText, TopText));
  EXPECT_EQ(Count(1, 0), kScreenWidth * kScreenHeight);
  EXPECT_EQ(e2e::ReadFile(log), "mode text\nmode graphics\n");
}

TEST_F(GraphTest, BarFillsBothCornersInAnyOrder) {
  SetFillStyle(SolidFill, 10);
  SetColor(4);  // lines only; a bar has no outline
  for (auto [x1, y1, x2, y2] : {std::tuple{10, 20, 13, 25}, {13, 25, 10, 20}, {13, 20, 10, 25}, {10, 25, 13, 20}}) {
    ClearDevice();
    Bar(x1, y1, x2, y2);
    EXPECT_EQ(Count(0, 10), 4 * 6) << x1 << "," << y1 << " " << x2 << "," << y2;
    EXPECT_EQ(Px(0, 10, 20), 10);
    EXPECT_EQ(Px(0, 13, 25), 10);
    EXPECT_EQ(Px(0, 9, 20), 0);
    EXPECT_EQ(Px(0, 14, 25), 0);
    EXPECT_EQ(Px(0, 10, 26), 0);
  }
  // The empty pattern fills with the background value; colours are 0..15.
  SetFillStyle(0, 10);
  Bar(11, 21, 12, 22);
  EXPECT_EQ(Count(0, 10), 24 - 4);
  SetFillStyle(SolidFill, 16 + 3);
  Bar(0, 0, 0, 0);
  EXPECT_EQ(Px(0, 0, 0), 3);
}

TEST_F(GraphTest, LineIsTheBresenhamWalkWithBothEnds) {
  SetColor(14);
  std::vector<std::tuple<int, int, int, int>> lines = {
      {5, 5, 5, 5},     {0, 0, 639, 349}, {639, 0, 0, 349}, {100, 10, 100, 300}, {300, 40, 20, 40},
      {10, 10, 17, 13}, {17, 13, 10, 10}, {50, 60, 53, 90}, {53, 90, 50, 60},    {320, 175, 331, 171},
      // partly or wholly off the screen
      {-100, -37, 700, 400}, {-5, 200, 20, 180}, {630, -20, 660, 30}, {-50, -50, -1, -1}, {-900, 1200, 1500, -800},
  };
  for (auto [x1, y1, x2, y2] : lines) {
    ClearDevice();
    Line(x1, y1, x2, y2);
    int expected = 0;
    for (auto [x, y] : Walk(x1, y1, x2, y2)) {
      if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) continue;
      ++expected;
      ASSERT_EQ(Px(0, x, y), 14) << "line " << x1 << "," << y1 << "-" << x2 << "," << y2 << " at " << x << "," << y;
    }
    EXPECT_EQ(Count(0, 14), expected) << "line " << x1 << "," << y1 << "-" << x2 << "," << y2;
  }
}

TEST_F(GraphTest, RectangleIsAnOutline) {
  SetColor(9);
  Rectangle(30, 40, 20, 45);
  EXPECT_EQ(Count(0, 9), 2 * 11 + 2 * 4);
  for (int x = 20; x <= 30; ++x) EXPECT_EQ(Px(0, x, 40) + Px(0, x, 45), 18);
  for (int y = 40; y <= 45; ++y) EXPECT_EQ(Px(0, 20, y) + Px(0, 30, y), 18);
  EXPECT_EQ(Px(0, 25, 42), 0);
}

TEST_F(GraphTest, OutTextSetsOnlyGlyphPixels) {
  SetFillStyle(SolidFill, 3);
  Bar(0, 0, 639, 349);
  SetColor(14);
  OutTextXY(100, 50, "A\x03\xDB");  // letter, heart, full block
  for (int k = 0; k < 3; ++k) {
    const std::uint8_t* glyph = platform::kFont8x8[static_cast<std::uint8_t>("A\x03\xDB"[k])];
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        const bool on = (glyph[row] & (0x80 >> col)) != 0;
        EXPECT_EQ(Px(0, 100 + 8 * k + col, 50 + row), on ? 14 : 3) << k << " " << row << " " << col;
      }
    }
  }
  EXPECT_EQ(Count(0, 3) + Count(0, 14), kScreenWidth * kScreenHeight);
}

TEST_F(GraphTest, OutTextJustification) {
  // Each justified text must land exactly where the same text stands left/top at the given point.
  const std::string text = "Press a mouse button when ready!";
  struct Case {
    int h, v, x, y, left, top;
  };
  for (const Case& c : {Case{CenterText, TopText, 263, 100, 135, 100}, Case{RightText, TopText, 400, 100, 144, 100},
                        Case{LeftText, CenterText, 10, 100, 10, 96}, Case{CenterText, CenterText, 320, 175, 192, 171},
                        Case{RightText, BottomText, 639, 349, 383, 341}}) {
    SetActivePage(0);
    ClearDevice();
    SetTextJustify(c.h, c.v);
    OutTextXY(c.x, c.y, text);
    SetActivePage(1);
    ClearDevice();
    SetTextJustify(LeftText, TopText);
    OutTextXY(c.left, c.top, text);
    EXPECT_EQ(Gfx().pages[0], Gfx().pages[1]) << c.h << "/" << c.v;
  }
  // Invalid settings are ignored.
  SetTextJustify(7, -1);
  EXPECT_EQ(Gfx().justifyH, LeftText);
  EXPECT_EQ(Gfx().justifyV, TopText);
}

TEST_F(GraphTest, OutTextClipsAtEveryEdge) {
  SetColor(15);
  OutTextXY(-4, -3, "\xDB");
  EXPECT_EQ(Count(0, 15), 4 * 5);
  ClearDevice();
  OutTextXY(636, 346, "\xDB\xDB");
  EXPECT_EQ(Count(0, 15), 4 * 4);
  ClearDevice();
  const std::string wide(200, '\xDB');  // 1600 pixels wide, centred: covers the whole width
  SetTextJustify(CenterText, TopText);
  OutTextXY(320, 0, wide);
  EXPECT_EQ(Count(0, 15), kScreenWidth * 8);
  for (auto [x, y] : {std::pair{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, 0}, {0, INT_MAX}, {INT_MAX, INT_MIN}}) {
    for (int h : {LeftText, CenterText, RightText}) {
      for (int v : {BottomText, CenterText, TopText}) {
        SetTextJustify(h, v);
        OutTextXY(x, y, wide);
      }
    }
  }
  EXPECT_EQ(Count(0, 15), kScreenWidth * 8);
}

TEST(ImageSizeTest, Values) {
  struct Case {
    int x1, y1, x2, y2;
    unsigned size;
  };
  for (const Case& c : {Case{0, 0, 49, 54, 1546}, Case{49, 54, 0, 0, 1546}, Case{100, 200, 149, 254, 1546},
                        Case{0, 0, 0, 0, 10}, Case{0, 0, 7, 0, 10}, Case{0, 0, 8, 0, 14}, Case{0, 0, 639, 349, 112006},
                        Case{INT_MIN, INT_MIN, INT_MAX, INT_MAX, UINT_MAX}}) {
    EXPECT_EQ(ImageSize(c.x1, c.y1, c.x2, c.y2), c.size) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

// A 50x55 picture with every colour, and pixels at the edges.
void DrawSample(int left, int top) {
  for (int y = 0; y < 55; ++y) {
    for (int x = 0; x < 50; ++x) PutPixel(left + x, top + y, (x * 3 + y * 7) % 16);
  }
}

TEST_F(GraphTest, GetImageWritesThePlanarLayout) {
  SetActivePage(1);  // captures read the active page
  PutPixel(200, 100, 9);   // 1001: planes 3 and 0, column 0
  PutPixel(249, 100, 6);   // 0110: planes 2 and 1, column 49
  PutPixel(208, 154, 15);  // last row, column 8
  std::vector<std::uint8_t> buf(ImageSize(200, 100, 249, 154), 0xAA);
  ASSERT_EQ(buf.size(), 1546u);
  GetImage(200, 100, 249, 154, buf);
  EXPECT_EQ(std::vector<std::uint8_t>(buf.begin(), buf.begin() + 4), (std::vector<std::uint8_t>{49, 0, 54, 0}));
  const auto plane = [&](int row, int p) { return &buf[4 + static_cast<std::size_t>(row * 28 + (3 - p) * 7)]; };
  EXPECT_EQ(plane(0, 3)[0], 0x80);
  EXPECT_EQ(plane(0, 2)[0], 0x00);
  EXPECT_EQ(plane(0, 0)[0], 0x80);
  EXPECT_EQ(plane(0, 2)[6], 0x40);
  EXPECT_EQ(plane(0, 1)[6], 0x40);
  EXPECT_EQ(plane(0, 3)[6], 0x00);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(plane(54, p)[1], 0x80);
  int setBytes = 0;
  for (std::size_t i = 4; i < 1544; ++i) setBytes += buf[i] != 0;
  EXPECT_EQ(setBytes, 2 + 2 + 4);
  EXPECT_EQ(buf[1544], 0xAA);  // the reserved word is not written
  EXPECT_EQ(buf[1545], 0xAA);

  // Nothing at all goes into a buffer one byte short.
  std::vector<std::uint8_t> small(1545, 0x55);
  GetImage(200, 100, 249, 154, small);
  EXPECT_EQ(small, std::vector<std::uint8_t>(1545, 0x55));
}

TEST_F(GraphTest, PutImageCopiesAndXorTwiceRestores) {
  DrawSample(10, 20);
  std::vector<std::uint8_t> pic(ImageSize(10, 20, 59, 74));
  GetImage(10, 20, 59, 74, pic);
  PutImage(300, 200, pic, CopyPut);
  for (int y = 0; y < 55; ++y)
    for (int x = 0; x < 50; ++x) ASSERT_EQ(Px(0, 300 + x, 200 + y), Px(0, 10 + x, 20 + y)) << x << "," << y;
  EXPECT_EQ(Px(0, 350, 200), 0);  // the padding bits of the last byte are not drawn

  // XOR works on colour indexes, and twice restores whatever was there.
  SetFillStyle(SolidFill, 5);
  Bar(400, 100, 470, 170);
  const platform::Page before = Gfx().pages[0];
  PutImage(410, 110, pic, XORPut);
  EXPECT_EQ(Px(0, 411, 110), 5 ^ Px(0, 11, 20));
  PutImage(410, 110, pic, XORPut);
  EXPECT_EQ(Gfx().pages[0], before);
}

TEST_F(GraphTest, PicturesClipAtTheEdgesOfTheScreen) {
  DrawSample(0, 0);
  std::vector<std::uint8_t> pic(ImageSize(0, 0, 49, 54));
  GetImage(0, 0, 49, 54, pic);
  ClearDevice();
  for (auto [x, y] : {std::pair{-20, -30}, {620, 330}, {-20, 330}, {620, -30}}) {
    SetActivePage(1);
    ClearDevice();
    PutImage(x, y, pic, CopyPut);
    for (int py = std::max(y, 0); py < std::min(y + 55, kScreenHeight); ++py)
      for (int px = std::max(x, 0); px < std::min(x + 50, kScreenWidth); ++px)
        ASSERT_EQ(Px(1, px, py), (((px - x) * 3 + (py - y) * 7) % 16)) << x << "," << y;
  }
  // A capture partly off the screen reads the missing pixels as 0.
  SetActivePage(1);
  ClearDevice();
  SetFillStyle(SolidFill, 12);
  Bar(0, 0, 639, 349);
  std::vector<std::uint8_t> edge(ImageSize(-8, -1, 7, 0));
  GetImage(-8, -1, 7, 0, edge);
  // 16x2: row 0 is off screen, row 1 has 8 off-screen pixels then 8 of colour 12 (planes 3 and 2).
  EXPECT_EQ(edge, (std::vector<std::uint8_t>{15, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0, 0}));
}

TEST_F(GraphTest, PutImageIgnoresShortRecords) {
  SetColor(15);
  const platform::Page before = Gfx().pages[0];
  std::vector<std::uint8_t> huge = {0xFF, 0xFF, 0xFF, 0xFF};  // claims 65536x65536
  huge.resize(4000, 0xFF);
  for (auto pic : {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{1, 0, 1}, huge,
                   std::vector<std::uint8_t>{49, 0, 54, 0, 0xFF}}) {
    PutImage(0, 0, pic, CopyPut);
    PutImage(INT_MIN, INT_MAX, pic, XORPut);
  }
  EXPECT_EQ(Gfx().pages[0], before);
  // A record needs no reserved word to be drawn.
  PutImage(5, 5, std::vector<std::uint8_t>{0, 0, 0, 0, 0x80, 0, 0, 0x80}, CopyPut);
  EXPECT_EQ(Px(0, 5, 5), 9);
}

TEST_F(GraphTest, ExtremeArgumentsStayOnThePage) {
  SetFillStyle(SolidFill, 2);
  SetColor(7);
  Bar(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(Count(0, 2), kScreenWidth * kScreenHeight);
  ClearDevice();
  Bar(INT_MAX, INT_MAX, 639, 349);
  Bar(INT_MIN, 0, -1, 349);
  EXPECT_EQ(Count(0, 2), 1);
  ClearDevice();
  Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);  // the diagonal x = y
  EXPECT_EQ(Count(0, 7), kScreenHeight);
  EXPECT_EQ(Px(0, 349, 349), 7);
  Line(INT_MAX, INT_MIN, INT_MIN, INT_MAX);  // x + y = -1: never on screen
  Line(INT_MIN, -1, INT_MAX, -1);
  Line(INT_MIN, INT_MAX, INT_MAX, INT_MAX);
  EXPECT_EQ(Count(0, 7), kScreenHeight);
  Line(INT_MIN, 5, INT_MAX, 5);
  Rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(Count(0, 7), kScreenHeight + kScreenWidth - 1);
  PutPixel(-1, 0, 7);
  PutPixel(640, 0, 7);
  PutPixel(0, INT_MIN, 7);
  EXPECT_EQ(GetPixel(INT_MAX, 5), 0);
  EXPECT_EQ(GetPixel(0, 5), 7);
  std::vector<std::uint8_t> buf(64, 0x33);
  GetImage(INT_MIN, INT_MIN, INT_MAX, INT_MAX, buf);
  GetImage(0, 0, 65536, 0, buf);
  EXPECT_EQ(buf, std::vector<std::uint8_t>(64, 0x33));
  SetActivePage(5);
  SetVisualPage(-1);
  EXPECT_EQ(Gfx().activePage, 0);
  EXPECT_EQ(Gfx().visualPage, 0);
}

TEST_F(GraphTest, OnlyChangesToTheVisiblePageCount) {
  auto& m = platform::TheMachine();
  SetActivePage(1);
  auto gen = m.generation;
  Bar(0, 0, 100, 100);
  Line(0, 0, 100, 100);
  OutTextXY(0, 0, "hidden");
  EXPECT_EQ(m.generation, gen);
  SetActivePage(0);
  for (auto draw : {+[] { Bar(0, 0, 1, 1); }, +[] { Line(0, 0, 5, 5); }, +[] { PutPixel(3, 3, 1); },
                    +[] { OutTextXY(0, 0, "x"); }, +[] { ClearDevice(); }, +[] { SetBkColor(4); },
                    +[] { SetVisualPage(1); }}) {
    gen = m.generation;
    draw();
    EXPECT_GT(m.generation, gen);
  }
}

// --- graphics never entered ------------------------------------------------------

using GraphDeathTest = GraphTest;

// Runs op in a child with standard output captured and expects exit code 1
// with the library's message.
void ExpectNotInitialised(void (*op)(), const std::string& name) {
  const std::string out = ::testing::TempDir() + "graph_not_init_" + name + ".txt";
  std::remove(out.c_str());
  EXPECT_EXIT(
      {
        if (std::freopen(out.c_str(), "w", stdout) == nullptr) std::_Exit(99);
        op();
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(1), "")
      << name;
  EXPECT_EQ(e2e::ReadFile(out), "BGI Error: Graphics not initialized (use InitGraph)\n") << name;
}

TEST(GraphNotInitialisedDeathTest, EveryDrawingOperationStopsTheProgram) {
  testing_support::InstallBackend().displayOk = false;
  int driver = EGA, mode = EGAHi;
  InitGraph(driver, mode, "");
  EXPECT_FALSE(Gfx().initialised);
  EXPECT_EQ(platform::TheMachine().mode, platform::ScreenMode::Text);
  // Harmless without graphics: the size queries and leaving the mode.
  EXPECT_EQ(ImageSize(0, 0, 49, 54), 1546u);
  EXPECT_EQ(GetMaxX(), 639);
  RestoreCrtMode();
  CloseGraph();

  static std::vector<std::uint8_t> pic(10);
  const std::pair<const char*, void (*)()> ops[] = {
      {"Bar", [] { Bar(0, 0, 1, 1); }},
      {"Line", [] { Line(0, 0, 1, 1); }},
      {"Rectangle", [] { Rectangle(0, 0, 1, 1); }},
      {"OutTextXY", [] { OutTextXY(0, 0, "x"); }},
      {"PutPixel", [] { PutPixel(0, 0, 1); }},
      {"GetPixel", [] { (void)GetPixel(0, 0); }},
      {"SetColor", [] { SetColor(1); }},
      {"GetColor", [] { (void)GetColor(); }},
      {"SetFillStyle", [] { SetFillStyle(1, 1); }},
      {"SetTextJustify", [] { SetTextJustify(1, 1); }},
      {"SetBkColor", [] { SetBkColor(1); }},
      {"ClearDevice", [] { ClearDevice(); }},
      {"SetActivePage", [] { SetActivePage(1); }},
      {"SetVisualPage", [] { SetVisualPage(1); }},
      {"GetImage", [] { GetImage(0, 0, 0, 0, pic); }},
      {"PutImage", [] { PutImage(0, 0, pic, CopyPut); }},
      {"SetGraphMode", [] { SetGraphMode(EGAHi); }},
  };
  for (auto [name, op] : ops) ExpectNotInitialised(op, name);
}

TEST(GraphNotInitialisedDeathTest, DrawingAfterCloseGraphStopsTheProgram) {
  testing_support::InstallBackend();
  const std::string log = ::testing::TempDir() + "graph_close.log";
  platform::OpenTranscript(log);
  int driver = EGA, mode = EGAHi;
  InitGraph(driver, mode, "");
  CloseGraph();
  CloseGraph();
  platform::OpenTranscript("");
  EXPECT_EQ(e2e::ReadFile(log), "mode graphics\nmode text\n");
  EXPECT_EQ(platform::TheMachine().mode, platform::ScreenMode::Text);
  ExpectNotInitialised([] { Bar(0, 0, 1, 1); }, "BarAfterClose");
  ExpectNotInitialised([] { SetGraphMode(EGAHi); }, "SetGraphModeAfterClose");
}

}  // namespace

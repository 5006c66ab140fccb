// SPDX-License-Identifier: MIT
// The shown frame of the window and the page: the picture in output pixels,
// the blinking cursor on the text screen only, the arrow while the driver
// shows it; the 4:3 fit and the way back from an output point to a pixel.
#include "backends/shared/present.h"

#include <gtest/gtest.h>

namespace {

using platform::kScreenWidth;

std::uint32_t At(const std::vector<std::uint32_t>& f, int x, int y) {
  return f[static_cast<std::size_t>(y * kScreenWidth + x)];
}

TEST(Present, TheFrameAddsCursorAndArrowOnlyWhenShown) {
  platform::Machine m;
  m.mode = platform::ScreenMode::Text;
  m.text.column = 2;
  m.text.row = 1;
  platform::Frame frame(platform::PackArgb);
  EXPECT_TRUE(frame.Stale(m, false));
  // Grey on black: the cursor is the cell's last two scan lines in grey.
  EXPECT_EQ(At(frame.Compose(m, true), 8, 13), 0xFFAAAAAAu);
  EXPECT_EQ(At(frame.Compose(m, true), 8, 11), 0xFF000000u);
  EXPECT_TRUE(frame.Stale(m, false));
  EXPECT_EQ(At(frame.Compose(m, false), 8, 13), 0xFF000000u);
  EXPECT_FALSE(frame.Stale(m, false));

  // No cursor on the graphics screen; the arrow while shown, where it stands.
  m.mode = platform::ScreenMode::Graphics;
  EXPECT_FALSE(frame.Stale(m, true) && At(frame.Compose(m, true), 8, 13) != 0xFF000000u);
  m.mouse.x = 100;
  m.mouse.y = 50;
  m.mouse.showCount = 0;
  EXPECT_TRUE(frame.Stale(m, false));
  const auto& shown = frame.Compose(m, false);
  EXPECT_EQ(At(shown, 100, 50), 0xFF000000u);
  EXPECT_EQ(At(shown, 101, 52), 0xFFFFFFFFu);
  m.mouse.x = 200;
  EXPECT_TRUE(frame.Stale(m, false));
  m.mouse.showCount = -1;
  EXPECT_EQ(At(frame.Compose(m, false), 201, 52), 0xFF000000u);
}

TEST(Present, RgbaBytesForACanvas) {
  EXPECT_EQ(platform::PackRgbaBytes({0x11, 0x22, 0x33}), 0xFF332211u);
  EXPECT_EQ(platform::PackArgb({0x11, 0x22, 0x33}), 0xFF112233u);
}

TEST(Present, ThePictureIsFittedAtFourToThreeAndCentred) {
  const struct {
    int w, h;
    platform::Rect r;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},   {1280, 480, {320, 0, 640, 480}},
      {640, 960, {0, 240, 640, 480}}, {1366, 768, {171, 0, 1024, 768}},
      {0, 0, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const platform::Rect r = platform::PictureRect(c.w, c.h);
    EXPECT_EQ((std::array<int, 4>{r.x, r.y, r.w, r.h}), (std::array<int, 4>{c.r.x, c.r.y, c.r.w, c.r.h}))
        << c.w << "x" << c.h;
  }
}

TEST(Present, OutputPointsMapToPicturePixelsClamped) {
  const platform::Rect r = platform::PictureRect(1280, 480);  // bars of 320 either side
  int x = -1, y = -1;
  platform::OutputToScreen(r, 320.5, 0.5, x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  platform::OutputToScreen(r, 959.5, 479.5, x, y);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 349);
  platform::OutputToScreen(r, 640.0, 240.0, x, y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 175);
  platform::OutputToScreen(r, 10, 900, x, y);  // on the bar, below: the nearest edge
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 349);
  EXPECT_FALSE(platform::OverPicture(r, 319.5, 10));
  EXPECT_TRUE(platform::OverPicture(r, 320, 10));
  EXPECT_FALSE(platform::OverPicture(r, 960, 10));
}

}  // namespace

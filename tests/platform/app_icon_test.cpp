// SPDX-License-Identifier: MIT
// The icon must read at the small sizes: at 16, 22, 24 and 32 pixels nearly
// every pixel is one of the game's colours exactly, not a blend (only
// rounded corners and, at 32, the drawn heart's edge are blended), and the
// grid, the card's outline and the heart are all there. The scalable icon
// is the same scene.
#include "platform/app_icon.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace {

using Rgba = std::array<int, 4>;

Rgba PixelAt(const std::vector<std::uint8_t>& icon, int size, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * size + x) * 4;
  return {icon[i], icon[i + 1], icon[i + 2], icon[i + 3]};
}

TEST(AppIcon, SmallSizesAreSharpAndShowGridCardAndHeart) {
  const std::map<Rgba, const char*> colours = {{{0, 0, 0xAA, 255}, "board"},   {{0x55, 0x55, 0xFF, 255}, "empty"},
                                               {{255, 255, 255, 255}, "card"}, {{0, 0, 0, 255}, "outline"},
                                               {{0xAA, 0, 0, 255}, "heart"}};
  for (int size : {16, 22, 24, 32}) {
    SCOPED_TRACE(size);
    const std::vector<std::uint8_t> icon = platform::DrawAppIcon(size);
    ASSERT_EQ(icon.size(), static_cast<std::size_t>(size * size * 4));
    // 22 and 24 have cells of 3x3 pixels, the others of 2x2 units.
    const int cellPixels = size == 22 || size == 24 ? 9 : 4 * (size / 16) * (size / 16);
    std::map<std::string, int> seen;
    int blended = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const Rgba pixel = PixelAt(icon, size, x, y);
        if (pixel[3] == 0) continue;
        const auto it = colours.find(pixel);
        if (it == colours.end()) {
          ++blended;
        } else {
          ++seen[it->second];
        }
      }
    }
    EXPECT_LE(blended, size * size / 10);
    // 13 cells of the grid show beside the card.
    EXPECT_GE(seen["card"] + seen["empty"], 13 * cellPixels);
    EXPECT_GT(seen["empty"], 0);
    EXPECT_GT(seen["outline"], 0);
    EXPECT_GT(seen["board"], 0);
    if (size != 32) {
      EXPECT_EQ(seen["heart"], size == 16 ? 18 : 27) << "the heart is its mask of whole pixels";
    }
    // The corners are rounded off.
    EXPECT_LT(PixelAt(icon, size, 0, 0)[3], 128);
    EXPECT_LT(PixelAt(icon, size, size - 1, size - 1)[3], 128);
  }
}

TEST(AppIcon, TheScalableIconIsTheSameScene) {
  const std::string svg = platform::AppIconSvg();
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  int cells = 0;
  for (std::size_t at = svg.find("width=\"2\" height=\"2\""); at != std::string::npos;
       at = svg.find("width=\"2\" height=\"2\"", at + 1)) {
    ++cells;
  }
  EXPECT_EQ(cells, 25);
  EXPECT_NE(svg.find("<polygon points=\"8.0445,8.1 12.9555,8.1 10.5,11.9\" fill=\"#aa0000\"/>"), std::string::npos) << svg;
}

}  // namespace

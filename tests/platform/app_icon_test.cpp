// SPDX-License-Identifier: MIT
// The icon must read at the small sizes: at 16 and 32 pixels nearly every
// pixel is one of the game's colours exactly, not a blend (only rounded
// corners and, at 32, the drawn heart's edge are blended), and the grid, the
// card's outline and the heart are all there.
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
  for (int size : {16, 32}) {
    SCOPED_TRACE(size);
    const std::vector<std::uint8_t> icon = platform::DrawAppIcon(size);
    ASSERT_EQ(icon.size(), static_cast<std::size_t>(size * size * 4));
    const int unit = size / 16;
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
    // 13 cells of the grid show beside the card, 4 pixels (units) each.
    EXPECT_GE(seen["card"] + seen["empty"], 13 * 4 * unit * unit);
    EXPECT_GT(seen["empty"], 0);
    EXPECT_GT(seen["outline"], 0);
    EXPECT_GT(seen["board"], 0);
    if (size == 16) {
      EXPECT_EQ(seen["heart"], 18);
    }
    // The corners are rounded off.
    EXPECT_LT(PixelAt(icon, size, 0, 0)[3], 128);
    EXPECT_LT(PixelAt(icon, size, size - 1, size - 1)[3], 128);
  }
}

}  // namespace

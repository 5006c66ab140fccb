// SPDX-License-Identifier: MIT
// The icon is a little scene on a 16x16 raster, in the EGA colours of the
// game: a rounded blue square; on it the 5x5 grid, cells of 2x2 units with
// gaps of 1, some holding a card (white) and some still empty (light blue);
// over the grid's lower right a card outlined in black with a red heart.
// Every pixel is the average of 8x8 samples of the scene; the heart is a
// 5x5 mask at the small sizes, a drawn shape from 32 pixels up.
#include "platform/app_icon.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

struct Colour {
  double r, g, b, a;
};

constexpr Colour kClear{0, 0, 0, 0};
constexpr Colour kBoard{0, 0, 0xAA, 1};
constexpr Colour kEmptyCell{0x55, 0x55, 0xFF, 1};
constexpr Colour kCardWhite{0xFF, 0xFF, 0xFF, 1};
constexpr Colour kOutline{0, 0, 0, 1};
constexpr Colour kHeart{0xAA, 0, 0, 1};

constexpr int kSamples = 8;

// Which cells of the grid hold a card (rows from the top); the lower right
// ones lie under the big card.
constexpr const char* kGrid[5] = {
    "XX.XX",
    "X.XXX",
    "XXXXX",
    ".XXXX",
    "XX.XX",
};

// Inside a rectangle [x0, x1) x [y0, y1) whose corners are rounded by r.
bool InRoundedBox(double x, double y, double x0, double y0, double x1, double y1, double r) {
  if (x < x0 || x >= x1 || y < y0 || y >= y1) return false;
  const double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// Below 32 pixels a drawn heart is a red smudge: there the heart is this
// mask of whole units instead, centred on the card.
constexpr const char* kSmallHeart[5] = {
    "XX.XX",
    "XXXXX",
    "XXXXX",
    ".XXX.",
    "..X..",
};

bool InSmallHeart(double x, double y) {
  const int col = static_cast<int>(std::floor(x)) - 8, row = static_cast<int>(std::floor(y)) - 7;
  return col >= 0 && col < 5 && row >= 0 && row < 5 && kSmallHeart[row][col] == 'X';
}

// A heart 5 units wide with its tip down, its lobes' centres on one line.
bool InHeart(double x, double y) {
  constexpr double lobeY = 8.1, lobeR = 1.35, leftX = 9.3, rightX = 11.7, tipY = 11.9;
  const auto inLobe = [&](double cx) { return (x - cx) * (x - cx) + (y - lobeY) * (y - lobeY) <= lobeR * lobeR; };
  if (inLobe(leftX) || inLobe(rightX)) return true;
  // The lower part: between two lines from the lobes' outer sides to the tip.
  if (y < lobeY || y > tipY) return false;
  const double half = (leftX - lobeR * 0.93 - 10.5) * (tipY - y) / (tipY - lobeY);
  return std::fabs(x - 10.5) <= std::fabs(half);
}

Colour SceneAt(double x, double y, bool small) {
  if (!InRoundedBox(x, y, 0, 0, 16, 16, 2)) return kClear;
  // The card to place: outline 6..15 x 3..15, white inside 7..14 x 4..14.
  if (InRoundedBox(x, y, 6, 3, 15, 15, 1.2)) {
    if (!InRoundedBox(x, y, 7, 4, 14, 14, 0.6)) return kOutline;
    return (small ? InSmallHeart(x, y) : InHeart(x, y)) ? kHeart : kCardWhite;
  }
  const int col = static_cast<int>(x) / 3, row = static_cast<int>(y) / 3;
  const double inX = x - col * 3, inY = y - row * 3;
  if (col < 5 && row < 5 && inX >= 1 && inY >= 1) return kGrid[row][col] == 'X' ? kCardWhite : kEmptyCell;
  return kBoard;
}

}  // namespace

std::vector<std::uint8_t> DrawAppIcon(int size) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
  const double step = 16.0 / size;
  const bool small = size < 32;
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      Colour sum{0, 0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Colour c = SceneAt((px + (sx + 0.5) / kSamples) * step, (py + (sy + 0.5) / kSamples) * step, small);
          sum.r += c.r * c.a;
          sum.g += c.g * c.a;
          sum.b += c.b * c.a;
          sum.a += c.a;
        }
      }
      std::uint8_t* out = &rgba[(static_cast<std::size_t>(py) * static_cast<std::size_t>(size) + px) * 4];
      const auto byte = [](double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
      if (sum.a > 0) {
        out[0] = byte(sum.r / sum.a);
        out[1] = byte(sum.g / sum.a);
        out[2] = byte(sum.b / sum.a);
      }
      out[3] = byte(255.0 * sum.a / (kSamples * kSamples));
    }
  }
  return rgba;
}

}  // namespace platform

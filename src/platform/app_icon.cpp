// SPDX-License-Identifier: MIT
// The icon is a little scene on a 16x16 raster, in the EGA colours of the
// game: a rounded blue square; on it the 5x5 grid, cells of 2x2 units with
// gaps of 1, some holding a card (white) and some still empty (light blue);
// over the grid's lower right a card outlined in black with a red heart.
// Every pixel is the average of 8x8 samples of the scene; the heart is a
// 5x5 mask at the small sizes, a drawn shape from 32 pixels up. At 22 and
// 24 pixels the scene is laid out again on a raster of that size, and the
// scalable icon is the 16-unit scene as SVG shapes.
#include "platform/app_icon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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

// Where the scene's parts stand, in units of its raster: the board's corner
// radius, the grid's first cell, the cells' pitch and width, the card's
// outline and its white inside, and the heart (a mask of whole units, or
// the drawn shape when none).
struct Layout {
  double raster;
  double boardRadius;
  int gridStart, pitch, cell;
  double cardX0, cardY0, cardX1, cardY1, cardRadius;
  double innerX0, innerY0, innerX1, innerY1, innerRadius;
  const char* const* heart;  // rows of 'X' and '.', or null for the drawn heart
  int heartX, heartY, heartWidth, heartHeight;
};

// Below 32 pixels a drawn heart is a red smudge: there the heart is a mask
// of whole units instead, centred on the card.
constexpr const char* kSmallHeart[5] = {
    "XX.XX",
    "XXXXX",
    "XXXXX",
    ".XXX.",
    "..X..",
};
constexpr const char* kMiddleHeart[6] = {
    ".XX.XX.",
    "XXXXXXX",
    "XXXXXXX",
    ".XXXXX.",
    "..XXX..",
    "...X...",
};

// The scene on 16 units: sharp at 16 and 32 pixels and every multiple of 16.
constexpr Layout kSixteen{16, 2, 1, 3, 2, 6, 3, 15, 15, 1.2, 7, 4, 14, 14, 0.6, nullptr, 0, 0, 0, 0};
constexpr Layout kSixteenSmall{16, 2, 1, 3, 2, 6, 3, 15, 15, 1.2, 7, 4, 14, 14, 0.6, kSmallHeart, 8, 7, 5, 5};
// The same scene drawn again for 22 and 24 pixels, one unit a pixel, so
// that the menus that show those sizes get no blurred resample of it.
constexpr Layout kTwentyTwo{22, 3, 1, 4, 3, 8, 4, 21, 21, 1.5, 9, 5, 20, 20, 0.8, kMiddleHeart, 11, 10, 7, 6};
constexpr Layout kTwentyFour{24, 3, 2, 4, 3, 9, 5, 23, 23, 1.5, 10, 6, 22, 22, 0.8, kMiddleHeart, 13, 11, 7, 6};

bool InMask(const Layout& l, double x, double y) {
  const int col = static_cast<int>(std::floor(x)) - l.heartX, row = static_cast<int>(std::floor(y)) - l.heartY;
  return col >= 0 && col < l.heartWidth && row >= 0 && row < l.heartHeight && l.heart[row][col] == 'X';
}

// A heart 5 units wide with its tip down, its lobes' centres on one line
// (on the 16-unit raster).
bool InHeart(double x, double y) {
  constexpr double lobeY = 8.1, lobeR = 1.35, leftX = 9.3, rightX = 11.7, tipY = 11.9;
  const auto inLobe = [&](double cx) { return (x - cx) * (x - cx) + (y - lobeY) * (y - lobeY) <= lobeR * lobeR; };
  if (inLobe(leftX) || inLobe(rightX)) return true;
  // The lower part: between two lines from the lobes' outer sides to the tip.
  if (y < lobeY || y > tipY) return false;
  const double half = (leftX - lobeR * 0.93 - 10.5) * (tipY - y) / (tipY - lobeY);
  return std::fabs(x - 10.5) <= std::fabs(half);
}

Colour SceneAt(const Layout& l, double x, double y) {
  if (!InRoundedBox(x, y, 0, 0, l.raster, l.raster, l.boardRadius)) return kClear;
  if (InRoundedBox(x, y, l.cardX0, l.cardY0, l.cardX1, l.cardY1, l.cardRadius)) {
    if (!InRoundedBox(x, y, l.innerX0, l.innerY0, l.innerX1, l.innerY1, l.innerRadius)) return kOutline;
    return (l.heart ? InMask(l, x, y) : InHeart(x, y)) ? kHeart : kCardWhite;
  }
  const double gx = x - l.gridStart, gy = y - l.gridStart;
  if (gx < 0 || gy < 0) return kBoard;
  const int col = static_cast<int>(gx) / l.pitch, row = static_cast<int>(gy) / l.pitch;
  const double inX = gx - col * l.pitch, inY = gy - row * l.pitch;
  if (col < 5 && row < 5 && inX < l.cell && inY < l.cell) return kGrid[row][col] == 'X' ? kCardWhite : kEmptyCell;
  return kBoard;
}

const Layout& LayoutFor(int size) {
  if (size == 22) return kTwentyTwo;
  if (size == 24) return kTwentyFour;
  return size < 32 ? kSixteenSmall : kSixteen;
}

}  // namespace

std::vector<std::uint8_t> DrawAppIcon(int size) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
  const Layout& layout = LayoutFor(size);
  const double step = layout.raster / size;
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      Colour sum{0, 0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Colour c = SceneAt(layout, (px + (sx + 0.5) / kSamples) * step, (py + (sy + 0.5) / kSamples) * step);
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

std::string AppIconSvg() {
  const auto number = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return std::string(text);
  };
  const auto box = [&](double x, double y, double w, double h, double r, const char* fill) {
    return "  <rect x=\"" + number(x) + "\" y=\"" + number(y) + "\" width=\"" + number(w) + "\" height=\"" +
           number(h) + (r > 0 ? "\" rx=\"" + number(r) : std::string()) + "\" fill=\"" + fill + "\"/>\n";
  };
  const Layout& l = kSixteen;
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">\n";
  svg += box(0, 0, 16, 16, l.boardRadius, "#0000aa");
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 5; ++col) {
      svg += box(l.gridStart + col * l.pitch, l.gridStart + row * l.pitch, l.cell, l.cell, 0,
                 kGrid[row][col] == 'X' ? "#ffffff" : "#5555ff");
    }
  }
  svg += box(l.cardX0, l.cardY0, l.cardX1 - l.cardX0, l.cardY1 - l.cardY0, l.cardRadius, "#000000");
  svg += box(l.innerX0, l.innerY0, l.innerX1 - l.innerX0, l.innerY1 - l.innerY0, l.innerRadius, "#ffffff");
  // The drawn heart: its two lobes and the point between them (InHeart).
  constexpr double lobeY = 8.1, lobeR = 1.35, leftX = 9.3, rightX = 11.7, tipY = 11.9;
  const double half = 10.5 - (leftX - lobeR * 0.93);
  for (double cx : {leftX, rightX}) {
    svg += "  <circle cx=\"" + number(cx) + "\" cy=\"" + number(lobeY) + "\" r=\"" + number(lobeR) +
           "\" fill=\"#aa0000\"/>\n";
  }
  svg += "  <polygon points=\"" + number(10.5 - half) + "," + number(lobeY) + " " + number(10.5 + half) + "," +
         number(lobeY) + " 10.5," + number(tipY) + "\" fill=\"#aa0000\"/>\n";
  return svg + "</svg>\n";
}

}  // namespace platform

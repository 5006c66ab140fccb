// SPDX-License-Identifier: MIT
// The graphics library over the emulated EGA: two pages of 640x350 colour
// indexes in TheMachine().gfx, drawn on with the old library's rules.
//
// Arguments may be anything an int holds. Every primitive first narrows its
// loops to the part of the screen it can touch, in 64-bit (or, for line
// slopes, 128-bit) arithmetic, so no argument overflows, writes outside a
// page or makes a loop run longer than the screen is wide.
#include "platform/graph.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>

#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/font.h"
#include "platform/machine.h"
#include "platform/picture.h"
#include "platform/warnings.h"

namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;

__extension__ using Wide = unsigned __int128;

constexpr std::int64_t kMaxX = kScreenWidth - 1;
constexpr std::int64_t kMaxY = kScreenHeight - 1;

platform::GraphicsState& Gfx() { return platform::TheMachine().gfx; }

// Every operation but the mode queries needs the mode entered by InitGraph.
platform::GraphicsState& Require() {
  platform::GraphicsState& g = Gfx();
  if (!g.initialised) {
    constexpr const char* kBgiError = "BGI Error: Graphics not initialized (use InitGraph)";
    std::printf("%s\n", kBgiError);
    std::fflush(stdout);
    platform::NoteFatal(kBgiError);
    Halt(1);
  }
  return g;
}

platform::Page& Active(platform::GraphicsState& g) { return g.pages[static_cast<std::size_t>(g.activePage & 1)]; }

// The visual page is about to differ from what was shown.
void Touched(const platform::GraphicsState& g) {
  if (g.activePage == g.visualPage) platform::TheMachine().Changed();
}

std::uint8_t& At(platform::Page& page, std::int64_t x, std::int64_t y) {
  return page[static_cast<std::size_t>(y * kScreenWidth + x)];
}

bool OnScreen(std::int64_t x, std::int64_t y) { return x >= 0 && x <= kMaxX && y >= 0 && y <= kMaxY; }

std::uint8_t Colour(int c) { return static_cast<std::uint8_t>(c & 15); }

void ResetSettings(platform::GraphicsState& g) {
  for (auto& page : g.pages) page.fill(0);
  g.activePage = 0;
  g.visualPage = 0;
  g.bkColor = 0;
  g.color = 15;
  g.fillStyle = SolidFill;
  g.fillColor = 15;
  g.justifyH = LeftText;
  g.justifyV = TopText;
}

void EnterText() {
  platform::Machine& m = platform::TheMachine();
  if (m.mode == platform::ScreenMode::Text) return;
  m.mode = platform::ScreenMode::Text;
  platform::Transcript("mode text");
  m.Changed();
}

void FillRect(platform::GraphicsState& g, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
              std::uint8_t colour) {
  const std::int64_t left = std::max<std::int64_t>(std::min(x1, x2), 0);
  const std::int64_t right = std::min<std::int64_t>(std::max(x1, x2), kMaxX);
  const std::int64_t top = std::max<std::int64_t>(std::min(y1, y2), 0);
  const std::int64_t bottom = std::min<std::int64_t>(std::max(y1, y2), kMaxY);
  if (left > right || top > bottom) return;
  platform::Page& page = Active(g);
  for (std::int64_t y = top; y <= bottom; ++y) {
    std::fill(&At(page, left, y), &At(page, right, y) + 1, colour);
  }
  Touched(g);
}

// The steps i in [0, length] at which start + step * i lies in [lo, hi].
bool StepRange(std::int64_t start, int step, std::int64_t length, std::int64_t lo, std::int64_t hi,
               std::int64_t& first, std::int64_t& last) {
  if (step > 0) {
    first = lo - start;
    last = hi - start;
  } else {
    first = start - hi;
    last = start - lo;
  }
  first = std::max<std::int64_t>(first, 0);
  last = std::min(last, length);
  return first <= last;
}

// Integer Bresenham, both ends drawn. Along the major axis the minor offset
// after i steps is round-half-up(i * minor / major), which is exactly where
// the step-by-step error walk lands; computing it directly lets the walk
// start where the line enters the screen.
void DrawLine(platform::GraphicsState& g, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
              std::uint8_t colour) {
  const std::int64_t dx = x2 >= x1 ? x2 - x1 : x1 - x2;
  const std::int64_t dy = y2 >= y1 ? y2 - y1 : y1 - y2;
  const int sx = x2 >= x1 ? 1 : -1;
  const int sy = y2 >= y1 ? 1 : -1;
  const bool xMajor = dx >= dy;
  const std::int64_t major = xMajor ? dx : dy;
  const std::int64_t minor = xMajor ? dy : dx;
  std::int64_t first = 0;
  std::int64_t last = 0;
  if (!StepRange(xMajor ? x1 : y1, xMajor ? sx : sy, major, 0, xMajor ? kMaxX : kMaxY, first, last)) return;
  platform::Page& page = Active(g);
  bool drawn = false;
  for (std::int64_t i = first; i <= last; ++i) {
    const std::int64_t offset =
        major == 0 ? 0
                   : static_cast<std::int64_t>((Wide{2} * static_cast<Wide>(i) * static_cast<Wide>(minor) +
                                                static_cast<Wide>(major)) /
                                               (Wide{2} * static_cast<Wide>(major)));
    const std::int64_t x = xMajor ? x1 + sx * i : x1 + sx * offset;
    const std::int64_t y = xMajor ? y1 + sy * offset : y1 + sy * i;
    if (!OnScreen(x, y)) continue;
    At(page, x, y) = colour;
    drawn = true;
  }
  if (drawn) Touched(g);
}

}  // namespace

int RegisterBGIdriver() { return 0; }

void InitGraph(int& driver, int& mode, std::string_view /*driverPath*/) {
  platform::Machine& m = platform::TheMachine();
  if (!platform::TheBackend().OpenDisplay(m)) {
    m.gfx.initialised = false;
    return;
  }
  driver = EGA;
  mode = EGAHi;
  ResetSettings(m.gfx);
  m.gfx.initialised = true;
  m.mode = platform::ScreenMode::Graphics;
  platform::Transcript("mode graphics");
  m.Changed();
}

void CloseGraph() {
  platform::GraphicsState& g = Gfx();
  if (!g.initialised) return;
  EnterText();
  g.initialised = false;
}

void RestoreCrtMode() {
  if (!Gfx().initialised) return;
  EnterText();
}

void SetGraphMode(int /*mode*/) {
  platform::GraphicsState& g = Require();
  platform::Machine& m = platform::TheMachine();
  ResetSettings(g);
  m.mode = platform::ScreenMode::Graphics;
  platform::Transcript("mode graphics");
  m.Changed();
}

void SetActivePage(int page) {
  platform::GraphicsState& g = Require();
  if (page == 0 || page == 1) g.activePage = page;
}

void SetVisualPage(int page) {
  platform::GraphicsState& g = Require();
  if (page != 0 && page != 1) return;
  if (g.visualPage != page) platform::TheMachine().Changed();
  g.visualPage = page;
}

int GetMaxX() { return kScreenWidth - 1; }
int GetMaxY() { return kScreenHeight - 1; }

void SetBkColor(int color) {
  platform::GraphicsState& g = Require();
  if (g.bkColor != Colour(color)) platform::TheMachine().Changed();
  g.bkColor = Colour(color);
}

void ClearDevice() {
  platform::GraphicsState& g = Require();
  Active(g).fill(0);
  Touched(g);
}

void SetColor(int color) { Require().color = Colour(color); }

int GetColor() { return Require().color; }

void SetFillStyle(int pattern, int color) {
  platform::GraphicsState& g = Require();
  g.fillStyle = pattern;
  g.fillColor = Colour(color);
}

void SetTextJustify(int horizontal, int vertical) {
  platform::GraphicsState& g = Require();
  if (horizontal >= LeftText && horizontal <= RightText) g.justifyH = horizontal;
  if (vertical >= BottomText && vertical <= TopText) g.justifyV = vertical;
}

void PutPixel(int x, int y, int color) {
  platform::GraphicsState& g = Require();
  if (!OnScreen(x, y)) return;
  At(Active(g), x, y) = Colour(color);
  Touched(g);
}

int GetPixel(int x, int y) {
  platform::GraphicsState& g = Require();
  if (!OnScreen(x, y)) return 0;
  return At(Active(g), x, y);
}

void Bar(int x1, int y1, int x2, int y2) {
  platform::GraphicsState& g = Require();
  // The empty fill pattern fills with the background; every other counts as solid.
  FillRect(g, x1, y1, x2, y2, g.fillStyle == 0 ? std::uint8_t{0} : Colour(g.fillColor));
}

void Line(int x1, int y1, int x2, int y2) {
  platform::GraphicsState& g = Require();
  DrawLine(g, x1, y1, x2, y2, Colour(g.color));
}

void Rectangle(int x1, int y1, int x2, int y2) {
  platform::GraphicsState& g = Require();
  const std::uint8_t c = Colour(g.color);
  DrawLine(g, x1, y1, x2, y1, c);
  DrawLine(g, x2, y1, x2, y2, c);
  DrawLine(g, x2, y2, x1, y2, c);
  DrawLine(g, x1, y2, x1, y1, c);
}

void OutTextXY(int x, int y, std::string_view text) {
  platform::GraphicsState& g = Require();
  const auto length = static_cast<std::int64_t>(text.size());
  const std::int64_t width = 8 * length;
  std::int64_t left = x;
  if (g.justifyH == CenterText) left -= width / 2;
  if (g.justifyH == RightText) left -= width;
  std::int64_t top = y;
  if (g.justifyV == CenterText) top -= 4;
  if (g.justifyV == BottomText) top -= 8;
  if (length == 0 || top > kMaxY || top + 7 < 0) return;

  // Only the characters that can reach the screen: left + 8k + 7 >= 0 and left + 8k <= kMaxX.
  std::int64_t firstChar = 0;
  if (left + 7 < 0) firstChar = (-(left + 7) + 7) / 8;
  std::int64_t lastChar = length - 1;
  if (left > kMaxX) return;
  lastChar = std::min(lastChar, (kMaxX - left) / 8);
  const std::uint8_t colour = Colour(g.color);
  platform::Page& page = Active(g);
  bool drawn = false;
  for (std::int64_t k = firstChar; k <= lastChar; ++k) {
    const std::uint8_t* glyph = platform::kFont8x8[static_cast<std::uint8_t>(text[static_cast<std::size_t>(k)])];
    const std::int64_t cx = left + 8 * k;
    for (int row = 0; row < 8; ++row) {
      const std::int64_t py = top + row;
      if (py < 0 || py > kMaxY || glyph[row] == 0) continue;
      for (int col = 0; col < 8; ++col) {
        const std::int64_t px = cx + col;
        if ((glyph[row] & (0x80 >> col)) == 0 || px < 0 || px > kMaxX) continue;
        At(page, px, py) = colour;
        drawn = true;
      }
    }
  }
  if (drawn) Touched(g);
}

unsigned ImageSize(int x1, int y1, int x2, int y2) {
  const std::int64_t w = (x2 >= x1 ? std::int64_t{x2} - x1 : std::int64_t{x1} - x2) + 1;
  const std::int64_t h = (y2 >= y1 ? std::int64_t{y2} - y1 : std::int64_t{y1} - y2) + 1;
  const Wide size = static_cast<Wide>((w + 7) / 8) * 4 * static_cast<Wide>(h) + 6;
  return size > UINT_MAX ? UINT_MAX : static_cast<unsigned>(size);
}

void GetImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer) {
  platform::GraphicsState& g = Require();
  const std::int64_t left = std::min(x1, x2);
  const std::int64_t top = std::min(y1, y2);
  const std::int64_t width = std::int64_t{std::max(x1, x2)} - left + 1;
  const std::int64_t height = std::int64_t{std::max(y1, y2)} - top + 1;
  // The header holds 16-bit sizes; a larger rectangle cannot be recorded.
  if (width > 65536 || height > 65536) return;
  const std::size_t bytesPerRow = platform::PlaneRowBytes(width);
  const std::size_t rowsSize = bytesPerRow * 4 * static_cast<std::size_t>(height);
  if (buffer.size() < rowsSize + 6) return;

  platform::WriteRecordSize(buffer.data(), width, height);
  std::fill_n(buffer.begin() + 4, rowsSize, std::uint8_t{0});

  const std::int64_t visLeft = std::max<std::int64_t>(left, 0);
  const std::int64_t visRight = std::min<std::int64_t>(left + width - 1, kMaxX);
  const std::int64_t visTop = std::max<std::int64_t>(top, 0);
  const std::int64_t visBottom = std::min<std::int64_t>(top + height - 1, kMaxY);
  platform::Page& page = Active(g);
  for (std::int64_t y = visTop; y <= visBottom; ++y) {
    std::uint8_t* rowBase = buffer.data() + platform::PixelRowOffset(bytesPerRow, y - top);
    for (std::int64_t x = visLeft; x <= visRight; ++x) {
      const std::uint8_t pixel = At(page, x, y);
      if (pixel != 0) platform::SetPlanarPixel(rowBase, bytesPerRow, static_cast<std::size_t>(x - left), pixel);
    }
  }
}

void PutImage(int x, int y, std::span<const std::uint8_t> picture, int op) {
  platform::GraphicsState& g = Require();
  if (picture.size() < 4) return;
  int w = 0, h = 0;
  platform::ReadRecordSize(picture.data(), w, h);
  const std::int64_t width = w, height = h;
  const std::size_t bytesPerRow = platform::PlaneRowBytes(width);
  if (picture.size() - 4 < bytesPerRow * 4 * static_cast<std::size_t>(height)) return;

  const std::int64_t visLeft = std::max<std::int64_t>(x, 0);
  const std::int64_t visRight = std::min<std::int64_t>(x + width - 1, kMaxX);
  const std::int64_t visTop = std::max<std::int64_t>(y, 0);
  const std::int64_t visBottom = std::min<std::int64_t>(y + height - 1, kMaxY);
  if (visLeft > visRight || visTop > visBottom) return;
  platform::Page& page = Active(g);
  for (std::int64_t py = visTop; py <= visBottom; ++py) {
    const std::uint8_t* rowBase = picture.data() + platform::PixelRowOffset(bytesPerRow, py - y);
    for (std::int64_t px = visLeft; px <= visRight; ++px) {
      const std::uint8_t pixel = platform::PlanarPixel(rowBase, bytesPerRow, static_cast<std::size_t>(px - x));
      std::uint8_t& dest = At(page, px, py);
      switch (op) {
        case XORPut: dest ^= pixel; break;
        case 2: dest |= pixel; break;                                       // OR
        case 3: dest &= pixel; break;                                       // AND
        case 4: dest = static_cast<std::uint8_t>(~pixel & 15); break;       // NOT
        default: dest = pixel; break;
      }
    }
  }
  Touched(g);
}

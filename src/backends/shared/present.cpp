// SPDX-License-Identifier: MIT
// The shown frame, the 4:3 fit and the pointer mapping (see present.h).
#include "backends/shared/present.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {

// The mouse driver's arrow: X black, . white, space transparent; hot spot top
// left.
constexpr std::array<const char*, 16> kArrow = {
    "XX         ", "X.X        ", "X..X       ", "X...X      ", "X....X     ", "X.....X    ",
    "X......X   ", "X.......X  ", "X........X ", "X.....XXXXX", "X..X..X    ", "X.X X..X   ",
    "XX  X..X   ", "     X..X  ", "     X..X  ", "      XX   ",
};

constexpr std::size_t kPixels = static_cast<std::size_t>(kScreenWidth) * kScreenHeight;

}  // namespace

std::uint32_t PackArgb(Rgb c) {
  return 0xFF000000u | static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

std::uint32_t PackRgbaBytes(Rgb c) {
  // Bytes R, G, B, A in memory on a little-endian machine (WebAssembly is one).
  return 0xFF000000u | static_cast<std::uint32_t>(c.b) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.r;
}

Frame::Frame(PackPixel pack)
    : pack_(pack),
      black_(pack(Rgb{0, 0, 0})),
      white_(pack(Rgb{255, 255, 255})),
      base_(kPixels, pack(Rgb{0, 0, 0})),
      frame_(base_) {}

bool Frame::Stale(const Machine& m, bool blink) const {
  const bool textBlink = m.mode == ScreenMode::Text && blink;
  const bool arrow = m.mouse.installed && m.mouse.showCount == 0 && !arrowHidden_;
  return dirty_ || m.generation != shownGeneration_ || m.mode != shownMode_ || textBlink != shownBlink_ ||
         arrow != shownArrow_ || (arrow && (m.mouse.x != shownX_ || m.mouse.y != shownY_));
}

const std::vector<std::uint32_t>& Frame::Compose(const Machine& m, bool blink) {
  const bool textBlink = m.mode == ScreenMode::Text && blink;
  const bool arrow = m.mouse.installed && m.mouse.showCount == 0 && !arrowHidden_;
  if (dirty_ || m.generation != shownGeneration_ || m.mode != shownMode_) {
    const std::vector<std::uint8_t> picture = RenderScreen(m);
    std::array<std::uint32_t, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = pack_(kEgaPalette[i]);
    const std::size_t n = std::min(picture.size(), base_.size());
    for (std::size_t i = 0; i < n; ++i) base_[i] = colours[picture[i] & 0x0F];
  }
  shownGeneration_ = m.generation;
  shownMode_ = m.mode;
  shownBlink_ = textBlink;
  shownArrow_ = arrow;
  shownX_ = m.mouse.x;
  shownY_ = m.mouse.y;
  dirty_ = false;
  frame_ = base_;
  if (textBlink) DrawTextCursor(m);
  if (arrow) DrawArrow(m.mouse.x, m.mouse.y);
  return frame_;
}

// The underline cursor: the last two scan lines of the cell, in its foreground
// colour.
void Frame::DrawTextCursor(const Machine& m) {
  const TextScreen& t = m.text;
  if (t.column < 1 || t.column > kTextColumns || t.row < 1 || t.row > kTextRows) return;
  const TextCell& cell = t.cells[static_cast<std::size_t>((t.row - 1) * kTextColumns + (t.column - 1))];
  const std::uint32_t colour = pack_(kEgaPalette[cell.attr & 0x0F]);
  const int x0 = (t.column - 1) * 8;
  for (int line = 12; line < 14; ++line) {
    const int y = (t.row - 1) * 14 + line;
    for (int x = x0; x < x0 + 8; ++x) frame_[static_cast<std::size_t>(y * kScreenWidth + x)] = colour;
  }
}

void Frame::DrawArrow(int px, int py) {
  for (int row = 0; row < static_cast<int>(kArrow.size()); ++row) {
    const int y = py + row;
    if (y < 0 || y >= kScreenHeight) continue;
    for (int col = 0; kArrow[static_cast<std::size_t>(row)][col] != '\0'; ++col) {
      const char c = kArrow[static_cast<std::size_t>(row)][col];
      const int x = px + col;
      if (c == ' ' || x < 0 || x >= kScreenWidth) continue;
      frame_[static_cast<std::size_t>(y * kScreenWidth + x)] = c == 'X' ? black_ : white_;
    }
  }
}

Rect PictureRect(int width, int height) {
  Rect r{0, 0, std::max(width, 0), std::max(height, 0)};
  if (static_cast<long>(r.w) * 3 > static_cast<long>(r.h) * 4) {
    r.w = static_cast<int>(static_cast<long>(r.h) * 4 / 3);
  } else {
    r.h = static_cast<int>(static_cast<long>(r.w) * 3 / 4);
  }
  r.x = (width - r.w) / 2;
  r.y = (height - r.h) / 2;
  return r;
}

void OutputToScreen(const Rect& picture, double ox, double oy, int& x, int& y) {
  x = static_cast<int>(std::floor((ox - picture.x) * kScreenWidth / std::max(picture.w, 1)));
  y = static_cast<int>(std::floor((oy - picture.y) * kScreenHeight / std::max(picture.h, 1)));
  x = std::clamp(x, 0, kScreenWidth - 1);
  y = std::clamp(y, 0, kScreenHeight - 1);
}

bool OverPicture(const Rect& picture, double ox, double oy) {
  return ox >= picture.x && ox < picture.x + picture.w && oy >= picture.y && oy < picture.y + picture.h;
}

}  // namespace platform

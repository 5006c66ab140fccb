// SPDX-License-Identifier: MIT
// What the window and the browser page share in showing the machine: the
// 640x350 picture in true colours with the blinking text cursor and the
// mouse driver's arrow drawn over it (never into the machine's pages), the
// 4:3 rectangle the picture fills in a larger output, and the way back from
// an output position to a pixel of the picture.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/machine.h"
#include "platform/render.h"

namespace platform {

// How long the text cursor stays on, and off.
constexpr std::int64_t kCursorBlinkMs = 267;

// A 32-bit pixel of the output: ARGB for the window, RGBA bytes for a canvas.
using PackPixel = std::uint32_t (*)(Rgb colour);
std::uint32_t PackArgb(Rgb colour);
std::uint32_t PackRgbaBytes(Rgb colour);

// The shown frame: turns the machine's picture into output pixels when it
// has changed, and adds the cursor and the pointer.
class Frame {
 public:
  explicit Frame(PackPixel pack);

  // Whether the frame must be drawn again for the machine as it is now
  // (text cursor on or off by blink).
  bool Stale(const Machine& m, bool blink) const;
  // Brings the frame up to date; the pixels, row by row, 640 by 350.
  const std::vector<std::uint32_t>& Compose(const Machine& m, bool blink);
  // Something outside the machine changed (the output was resized or lost).
  void Invalidate() { dirty_ = true; }
  // Leaves the mouse arrow out (a touch screen has no pointer to show).
  void HideArrow(bool hidden) { arrowHidden_ = hidden; }

 private:
  void DrawTextCursor(const Machine& m);
  void DrawArrow(int px, int py);

  PackPixel pack_;
  std::uint32_t black_, white_;
  std::vector<std::uint32_t> base_;   // the machine's picture in colours
  std::vector<std::uint32_t> frame_;  // the same with the cursor and the pointer
  std::uint64_t shownGeneration_ = ~std::uint64_t{0};
  ScreenMode shownMode_ = ScreenMode::Text;
  bool shownBlink_ = false;
  bool shownArrow_ = false;
  int shownX_ = -1, shownY_ = -1;
  bool dirty_ = true;
  bool arrowHidden_ = false;
};

// Whether the text cursor is on at ms.
inline bool CursorBlinkOn(std::int64_t ms) { return (ms / kCursorBlinkMs) % 2 == 0; }

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};
// Where the 4:3 picture stands, centred, in an output of width by height.
Rect PictureRect(int width, int height);
// A point of the output (in output pixels, fractions allowed) as a pixel of
// the 640x350 picture, clamped to it.
void OutputToScreen(const Rect& picture, double ox, double oy, int& x, int& y);
// Whether a point of the output lies on the picture.
bool OverPicture(const Rect& picture, double ox, double oy);

}  // namespace platform

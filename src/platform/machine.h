// SPDX-License-Identifier: MIT
// The emulated PC that the game runs on: the EGA's two video pages and its
// drawing state, the 80x25 text screen, the BIOS keyboard buffer, the mouse
// driver's state and the PC speaker. Both backends (the SDL2 window and the
// headless one) show this state and feed input into it; the game never sees
// a backend, only the old-style calls of graph.h, crt.h and dos.h.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

namespace platform {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 350;
constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;

enum class ScreenMode { Text, Graphics };

using Page = std::array<std::uint8_t, kScreenWidth * kScreenHeight>;  // colour index per pixel

struct GraphicsState {
  std::array<Page, 2> pages{};
  int activePage = 0;   // where drawing and GetImage act
  int visualPage = 0;   // what the monitor shows
  bool initialised = false;  // InitGraph has entered the mode
  int bkColor = 0;           // how pixel value 0 shows
  int color = 15;
  int fillStyle = 1;
  int fillColor = 15;
  int justifyH = 0;  // 0 left, 1 centre, 2 right
  int justifyV = 2;  // 0 bottom, 1 centre, 2 top
};

struct TextCell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;  // background << 4 | foreground
};

struct TextScreen {
  std::array<TextCell, kTextColumns * kTextRows> cells{};
  int column = 1;  // cursor, 1-based
  int row = 1;
  std::uint8_t attr = 0x07;
};

struct MouseDriver {
  bool installed = true;   // false with --no-mouse: interrupt 0x33 changes nothing
  int x = 320, y = 175;    // pointer position in screen pixels
  int buttons = 0;         // bit 0 left, bit 1 right, bit 2 middle
  int showCount = -1;      // the driver's visibility counter: shown while it is 0
  int minX = 0, maxX = 639, minY = 0, maxY = 349;
  bool changeReported = true;  // the last button change was seen by a status query
};

struct Machine {
  ScreenMode mode = ScreenMode::Text;
  GraphicsState gfx;
  TextScreen text;
  std::deque<std::uint8_t> keys;  // the keyboard buffer; an extended key is 0 then its code
  MouseDriver mouse;
  int toneHz = 0;                 // the speaker, 0 when silent
  std::int64_t toneStartMs = 0;
  std::uint64_t generation = 0;   // bumped by every change of what the monitor shows

  void Changed() { ++generation; }
};

// The one machine of the process.
Machine& TheMachine();

}  // namespace platform

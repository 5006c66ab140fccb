// SPDX-License-Identifier: MIT
// Turns the machine's screen into what the monitor shows: a 640x350 picture
// of colour indexes (graphics: the visual page with pixel value 0 in the
// background colour; text: the 80x25 cells in the 8x14 font), and the text
// screen as UTF-8 lines. Used for shot files and by the window.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

namespace platform {

struct Rgb {
  std::uint8_t r, g, b;
};
extern const std::array<Rgb, 16> kEgaPalette;

// 640*350 colour indexes of what the monitor shows (no pointer, no cursor).
std::vector<std::uint8_t> RenderScreen(const Machine& m);

// The text screen as 25 lines of 80 characters, code page 437 as UTF-8
// (code 0 as a space), each ending with a line feed.
std::string TextScreenUtf8(const Machine& m);

// Code page 437 text (a player's name) as UTF-8, code 0 as a space.
std::string Cp437ToUtf8(std::string_view text);

// Code page 437 <-> Unicode.
char32_t Cp437ToUnicode(std::uint8_t code);
// The code page 437 code of a character, or -1 when it has none.
int UnicodeToCp437(char32_t c);

}  // namespace platform

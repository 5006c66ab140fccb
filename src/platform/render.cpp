// SPDX-License-Identifier: MIT
// What the monitor shows, as colour indexes: the visible graphics page with
// pixel value 0 in the background colour, or the 80x25 text screen drawn
// cell by cell in the 8x14 font (the attribute's high bit is a bright
// background, not blinking). Also the text screen as UTF-8 and the code
// page 437 conversions.
#include "platform/render.h"

#include "platform/cp437.h"
#include "platform/font.h"

namespace platform {

const std::array<Rgb, 16> kEgaPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

namespace {

constexpr int kGlyphHeight = 14;
static_assert(kTextColumns * 8 == kScreenWidth && kTextRows * kGlyphHeight == kScreenHeight);

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::vector<std::uint8_t> RenderScreen(const Machine& m) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  if (m.mode == ScreenMode::Graphics) {
    const Page& page = m.gfx.pages[static_cast<std::size_t>(m.gfx.visualPage & 1)];
    const auto background = static_cast<std::uint8_t>(m.gfx.bkColor & 15);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = page[i] == 0 ? background : static_cast<std::uint8_t>(page[i] & 15);
    return out;
  }
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const TextCell& cell = m.text.cells[static_cast<std::size_t>(row * kTextColumns + column)];
      const auto fg = static_cast<std::uint8_t>(cell.attr & 15);
      const auto bg = static_cast<std::uint8_t>((cell.attr >> 4) & 15);
      const std::uint8_t* glyph = kFont8x14[cell.ch];
      for (int line = 0; line < kGlyphHeight; ++line) {
        std::uint8_t* dest = &out[static_cast<std::size_t>((row * kGlyphHeight + line) * kScreenWidth + column * 8)];
        for (int bit = 0; bit < 8; ++bit) dest[bit] = (glyph[line] & (0x80 >> bit)) != 0 ? fg : bg;
      }
    }
  }
  return out;
}

std::string TextScreenUtf8(const Machine& m) {
  std::string out;
  out.reserve(static_cast<std::size_t>(kTextRows) * (kTextColumns + 1) * 2);
  for (int row = 0; row < kTextRows; ++row) {
    for (int column = 0; column < kTextColumns; ++column) {
      const std::uint8_t ch = m.text.cells[static_cast<std::size_t>(row * kTextColumns + column)].ch;
      AppendUtf8(out, ch == 0 ? U' ' : Cp437ToUnicode(ch));
    }
    out += '\n';
  }
  return out;
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  for (char ch : text) {
    const auto code = static_cast<std::uint8_t>(ch);
    AppendUtf8(out, code == 0 ? U' ' : Cp437ToUnicode(code));
  }
  return out;
}

char32_t Cp437ToUnicode(std::uint8_t code) { return kCp437[code]; }

int UnicodeToCp437(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<int>(c);
  for (int code = 0; code < 256; ++code) {
    if (kCp437[static_cast<std::size_t>(code)] == c) return code;
  }
  // Characters that share a glyph with one of the code page.
  switch (c) {
    case 0x03B2: return 0xE1;  // beta, drawn as sharp s
    case 0x03BC: return 0xE6;  // mu, drawn as micro
    case 0x2126: return 0xEA;  // ohm, drawn as Omega
    default: return -1;
  }
}

}  // namespace platform

// SPDX-License-Identifier: MIT
// The one UTF-8 decoder: the script reader, the host's typed text, the web
// page's key values and the font tool all read characters through it, so
// they agree on what is malformed.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// Decodes one character at text[at]; on success sets c and moves at past it.
// False, with at unchanged, for a malformed sequence: a stray continuation or
// invalid lead byte, a missing or bad continuation byte, an overlong form, a
// surrogate or a value beyond U+10FFFF.
inline bool DecodeUtf8(std::string_view text, std::size_t& at, char32_t& c) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = byte(at);
  int extra = 0;
  char32_t v = 0;
  if (b < 0x80) {
    c = b;
    ++at;
    return true;
  } else if ((b & 0xE0) == 0xC0) {
    extra = 1;
    v = b & 0x1Fu;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2;
    v = b & 0x0Fu;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3;
    v = b & 0x07u;
  } else {
    return false;
  }
  if (at + static_cast<std::size_t>(extra) >= text.size()) return false;
  for (int k = 1; k <= extra; ++k) {
    const unsigned char cb = byte(at + static_cast<std::size_t>(k));
    if ((cb & 0xC0) != 0x80) return false;
    v = (v << 6) | (cb & 0x3Fu);
  }
  constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (v < kMin[extra] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
  c = v;
  at += static_cast<std::size_t>(extra) + 1;
  return true;
}

}  // namespace platform

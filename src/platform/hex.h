// SPDX-License-Identifier: MIT
// Hexadecimal digits, both ways: what the number parser of the old libraries
// reads after a '$', and the %XX escapes of the game history's names.
#pragma once

namespace platform {

// The value of a hex digit (either case), or -1 for any other character.
constexpr int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The upper-case digit of a value from 0 to 15.
constexpr char HexDigit(int value) { return "0123456789ABCDEF"[value & 15]; }

}  // namespace platform

// SPDX-License-Identifier: MIT
// The mouse driver, answering interrupt 0x33 (Intr in dos.h) for the
// functions the game calls: 0 reset, 1 show, 2 hide, 3 position and
// buttons, 4 place the pointer, 7 and 8 the pointer's range.
#pragma once

#include <cstdint>

// The registers of a software interrupt (Intr).
struct Registers {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};

namespace platform {

void MouseDriverCall(Registers& regs);

}  // namespace platform

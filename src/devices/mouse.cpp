// SPDX-License-Identifier: MIT
// The mouse through the driver's interrupt 0x33. Every operation loads all
// four registers and makes one driver call. Without a driver the registers
// come back as they went in, so the reset fails, the status reads position
// (0, 0) with no buttons, and the other calls do nothing.
#include "devices/mouse.h"

#include <cstdint>

#include "platform/crt.h"

namespace quintgr {

namespace {

constexpr int kMouseInterrupt = 0x33;

Registers Call(std::uint16_t function, int cx = 0, int dx = 0) {
  Registers regs;
  regs.ax = function;
  regs.bx = 0;
  regs.cx = static_cast<std::uint16_t>(cx);
  regs.dx = static_cast<std::uint16_t>(dx);
  MouseCall(regs);
  return regs;
}

}  // namespace

void MouseCall(Registers& regs) { Intr(kMouseInterrupt, regs); }

bool MouseReset() { return Call(0).ax == 0xFFFF; }

void ShowPointer() { Call(1); }

void HidePointer() { Call(2); }

void MouseStatus(int& x, int& y, int& left, int& right) {
  Registers regs = Call(3);
  x = static_cast<std::int16_t>(regs.cx);
  y = static_cast<std::int16_t>(regs.dx);
  switch (regs.bx) {
    case 0: left = 0; right = 0; break;
    case 1: left = 1; right = 0; break;
    case 2: left = 0; right = 1; break;
    case 3: left = 1; right = 1; break;
    default: break;  // a third button is down: the flags stay as they were
  }
}

void SetPointerPosition(int x, int y) { Call(4, x, y); }

void SetPointerRange(int xmin, int ymin, int xmax, int ymax) {
  Call(7, xmin, xmax);
  Call(8, ymin, ymax);
}

void WaitClickOrKey() {
  // The flags start up, so a third button on the first query reads as none.
  int x = 0, y = 0, left = 0, right = 0;
  do {
    MouseStatus(x, y, left, right);
  } while (left != 1 && right != 1 && !KeyPressed());
  while (KeyPressed()) ReadKey();
  do {
    MouseStatus(x, y, left, right);
  } while (left != 0 || right != 0);
}

}  // namespace quintgr

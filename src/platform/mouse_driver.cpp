// SPDX-License-Identifier: MIT
// The mouse driver of interrupt 0x33 over the emulated machine: reset, show
// and hide the pointer, position and buttons, place the pointer, its range.
#include "platform/mouse_driver.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/backend.h"
#include "platform/machine.h"

namespace platform {

namespace {

int Signed16(std::uint16_t v) { return static_cast<std::int16_t>(v); }
std::uint16_t Word(int v) { return static_cast<std::uint16_t>(v); }

void ClampPointer(MouseDriver& d) {
  d.x = std::clamp(d.x, d.minX, d.maxX);
  d.y = std::clamp(d.y, d.minY, d.maxY);
}

}  // namespace

void MouseDriverCall(Registers& regs) {
  Machine& m = TheMachine();
  MouseDriver& d = m.mouse;
  // A status query is the program asking for input, driver or not: the
  // backend delivers what has arrived (and a headless run lets time pass).
  if (regs.ax == 3) TheBackend().Input(m, Request::MouseStatus);
  if (!d.installed) return;
  switch (regs.ax) {
    case 0: {  // reset
      regs.ax = 0xFFFF;
      regs.bx = 2;
      d.showCount = -1;
      d.minX = 0;
      d.maxX = kScreenWidth - 1;
      d.minY = 0;
      d.maxY = kScreenHeight - 1;
      d.x = (d.minX + d.maxX + 1) / 2;
      d.y = (d.minY + d.maxY + 1) / 2;
      m.Changed();
      break;
    }
    case 1:  // show pointer
      if (d.showCount < 0 && ++d.showCount == 0) m.Changed();
      break;
    case 2:  // hide pointer
      if (d.showCount-- == 0) m.Changed();
      break;
    case 3:  // position and buttons
      regs.bx = Word(d.buttons);
      regs.cx = Word(d.x);
      regs.dx = Word(d.y);
      d.changeReported = true;
      break;
    case 4: {  // place the pointer
      d.x = Signed16(regs.cx);
      d.y = Signed16(regs.dx);
      ClampPointer(d);
      Transcript("pointer " + std::to_string(d.x) + " " + std::to_string(d.y));
      TheBackend().PointerPlaced(d.x, d.y);
      m.Changed();
      break;
    }
    case 7:    // horizontal range
    case 8: {  // vertical range
      int a = Signed16(regs.cx);
      int b = Signed16(regs.dx);
      int& lo = regs.ax == 7 ? d.minX : d.minY;
      int& hi = regs.ax == 7 ? d.maxX : d.maxY;
      lo = std::min(a, b);
      hi = std::max(a, b);
      int oldX = d.x, oldY = d.y;
      ClampPointer(d);
      if (d.x != oldX || d.y != oldY) m.Changed();
      break;
    }
    default:
      break;
  }
}

}  // namespace platform

// SPDX-License-Identifier: MIT
// The mouse driver interface, over interrupt 0x33.
#pragma once

#include "platform/dos.h"

namespace quintgr {

void MouseCall(Registers& regs);
bool MouseReset();
void ShowPointer();
void HidePointer();
// Position always written; the flags from the button mask (0..3), left as
// they were for any other mask (a third button down). The waits start their
// flags at 0 (up), so a third button on their first query reads as no button.
void MouseStatus(int& x, int& y, int& left, int& right);
void SetPointerPosition(int x, int y);
void SetPointerRange(int xmin, int ymin, int xmax, int ymax);
// On the text screen: waits for a button or a key, throws away every key
// waiting, then waits until both buttons are up.
void WaitClickOrKey();

}  // namespace quintgr

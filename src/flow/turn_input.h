// SPDX-License-Identifier: MIT
// Turn input: a cell chosen by mouse click or by the keyboard cursor.
#pragma once

#include <cstdint>

#include "flow/turn_state.h"

namespace quintgr {


struct CellPos {
  int column, row;
};
CellPos PointToCell(int x, int y);  // for CurrentPlayer's grid
void Beep();
// With hints (--hints), ? shows the hard computer's cell instead of
// counting as a click (mouse) or beeping (keys); without, the 1990 input.
void PickCellByMouse(const HintSetup* hints = nullptr);
void PickCellByKeys(const HintSetup* hints = nullptr);

}  // namespace quintgr

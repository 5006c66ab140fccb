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
void PickCellByMouse();
void PickCellByKeys();

}  // namespace quintgr

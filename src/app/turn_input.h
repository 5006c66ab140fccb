// Turn input: a cell chosen by mouse click or by the keyboard cursor.
#pragma once

#include <cstdint>

namespace quintgr {

extern int PreviousColumn, PreviousRow;
extern std::uint8_t LastKey;
extern int PointerX, PointerY, LeftButton, RightButton;

struct CellPos {
  int column, row;
};
CellPos PointToCell(int x, int y);  // for CurrentPlayer's grid
void Beep();
void PickCellByMouse();
void PickCellByKeys();

}  // namespace quintgr

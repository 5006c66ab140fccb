// SPDX-License-Identifier: MIT
// Turn input: the current player chooses an empty cell of their own grid,
// by a click (mouse form) or with the X cursor and Enter or Space (keyboard
// form). Refused choices beep. Both forms are also the way out of a game:
// Escape or both buttons end a mouse turn at once, Escape asks "Quit ?" in a
// keyboard turn.
//
// In the mouse form any key but Escape counts as a click at the pointer. In
// the keyboard form a normal key and the second code of an extended key are
// compared as one value, so the letters H, P, K and M move the cursor like
// the arrow keys.
#include "flow/turn_input.h"

#include "devices/clock.h"
#include "flow/hints.h"
#include "flow/prompts.h"
#include "flow/turn_state.h"
#include "game/board.h"
#include "platform/crt.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/keys.h"
#include "screens/board_screen.h"

namespace quintgr {


namespace {

namespace keycode = platform::keycode;

bool CellIsEmpty(int column, int row) {
  return Board[static_cast<std::size_t>(CurrentPlayer)][static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] ==
         0;
}

int StepBack(int value) { return value == 1 ? 5 : value - 1; }
int StepOn(int value) { return value == 5 ? 1 : value + 1; }

}  // namespace

CellPos PointToCell(int x, int y) {
  return {(x - 15 - CurrentPlayer * 355) / 51 + 1, (y - 40) / 56 + 1};
}

void Beep() { Write('\a'); }

void PickCellByMouse(const HintSetup* hints) {
  do {
    ClickWait(PointerX, PointerY, LeftButton, RightButton, LastKey);
    if (LastKey == keycode::kEscape || (LeftButton == 1 && RightButton == 1)) {
      CloseGraph();
      Halt(0);
    }
    if (hints != nullptr && LastKey == HintKey) {
      ShowHint(*hints);
      continue;
    }
    const int left = CurrentPlayer * 355 + 14;
    const int right = CurrentPlayer * 355 + 269;
    if (left < PointerX && PointerX < right && 39 < PointerY && PointerY < 319) {
      const CellPos cell = PointToCell(PointerX, PointerY);
      CellColumn = cell.column;
      CellRow = cell.row;
      if (CellColumn >= 1 && CellColumn <= 5 && CellRow >= 1 && CellRow <= 5 && CellIsEmpty(CellColumn, CellRow)) {
        CellChosen = true;
      } else {
        Beep();
      }
    } else {
      Beep();
    }
  } while (!CellChosen);
  HideHint();
}

void PickCellByKeys(const HintSetup* hints) {
  CellColumn = 3;
  CellRow = 3;
  do {
    DrawCursor(CurrentPlayer, CellColumn, CellRow);
    PreviousColumn = CellColumn;
    PreviousRow = CellRow;
    LastKey = ReadKey();
    if (LastKey == 0) LastKey = ReadKey();
    switch (LastKey) {
      case keycode::kUp:
        CellRow = StepBack(CellRow);
        break;
      case keycode::kDown:
        CellRow = StepOn(CellRow);
        break;
      case keycode::kLeft:
        CellColumn = StepBack(CellColumn);
        break;
      case keycode::kRight:
        CellColumn = StepOn(CellColumn);
        break;
      case keycode::kEscape:
        if (AskQuit()) Halt(0);  // the prompt has closed graphics
        break;
      case keycode::kEnter:
      case keycode::kSpace:
        if (CellIsEmpty(CellColumn, CellRow)) {
          CellChosen = true;
        } else {
          Beep();
        }
        break;
      default:
        if (hints != nullptr && LastKey == HintKey) {
          ShowHint(*hints);
        } else {
          Beep();
        }
    }
    DrawCursor(CurrentPlayer, PreviousColumn, PreviousRow);
  } while (!CellChosen);
  HideHint();
}

}  // namespace quintgr

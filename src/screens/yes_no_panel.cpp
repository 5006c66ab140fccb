// SPDX-License-Identifier: MIT
// The yes/no panel's drawing; see yes_no_panel.h.
#include "screens/yes_no_panel.h"

#include "platform/graph.h"

namespace quintgr {

namespace {

constexpr int kStripColour = 1;
constexpr int kYesColour = 10;
constexpr int kNoColour = 4;
constexpr int kTextColour = 7;

void DrawYesNoButtons() {
  SetFillStyle(SolidFill, kYesColour);
  Bar(269, 333, 319, 345);
  SetFillStyle(SolidFill, kNoColour);
  Bar(320, 333, 369, 345);
  SetColor(kTextColour);
  SetTextJustify(LeftText, TopText);
  OutTextXY(282, 335, "YES");
  OutTextXY(337, 335, "NO");
}

}  // namespace

void DrawYesNoPanel(std::string_view question) {
  SetFillStyle(SolidFill, kStripColour);
  Bar(0, 335, 268, 343);
  DrawYesNoButtons();
  SetTextJustify(RightText, TopText);
  OutTextXY(263, 335, question);
}

char YesNoButtonAt(int x, int y) {
  if (269 < x && x < 369 && 333 < y && y < 345) return x < 320 ? 'Y' : 'N';
  return 0;
}

void DrawEndNotice() {
  SetFillStyle(SolidFill, kStripColour);
  Bar(0, 335, 268, 343);
  SetTextJustify(CenterText, TopText);
  OutTextXY(263, 335, "Press a mouse button when ready!");
}

void ClearEndNotice() { Bar(0, 335, 600, 343); }

}  // namespace quintgr

// SPDX-License-Identifier: MIT
// The yes/no panel at the bottom of the board screen (a blue question strip
// with a green YES and a red NO button), and the end-of-game notice.
//
// With a mouse an answer is a click inside a button (less its outer pixel
// ring) or one of the letters Y, N, y, n; any other key counts as a click
// at the pointer. Without a mouse only the four letters answer. Nothing else
// makes a sound. The panel stays on the screen after the answer, and the
// drawing settings it sets are not restored.
#include "app/prompts.h"

#include "app/turn_state.h"
#include "devices/clock.h"
#include "platform/crt.h"
#include "platform/graph.h"

namespace quintgr {

namespace {

constexpr int StripColour = 1;
constexpr int YesColour = 10;
constexpr int NoColour = 4;
constexpr int TextColour = 7;

bool IsAnswerLetter(std::uint8_t key) { return key == 'Y' || key == 'N' || key == 'y' || key == 'n'; }

}  // namespace

void DrawYesNoButtons() {
  SetFillStyle(SolidFill, YesColour);
  Bar(269, 333, 319, 345);
  SetFillStyle(SolidFill, NoColour);
  Bar(320, 333, 369, 345);
  SetColor(TextColour);
  SetTextJustify(LeftText, TopText);
  OutTextXY(282, 335, "YES");
  OutTextXY(337, 335, "NO");
}

char AskYesNo(std::string_view question) {
  SetFillStyle(SolidFill, StripColour);
  Bar(0, 335, 268, 343);
  DrawYesNoButtons();
  SetTextJustify(RightText, TopText);
  OutTextXY(263, 335, question);

  AwaitingAnswer(true);
  if (MousePresent) {
    for (;;) {
      ClickWait(PointerX, PointerY, LeftButton, RightButton, LastKey);
      if (IsAnswerLetter(LastKey)) break;
      if (269 < PointerX && PointerX < 369 && 333 < PointerY && PointerY < 345) {
        LastKey = PointerX < 320 ? 'Y' : 'N';
        break;
      }
    }
  } else {
    do {
      LastKey = ReadKey();
    } while (!IsAnswerLetter(LastKey));
  }

  AwaitingAnswer(false);
  if (LastKey == 'y') LastKey = 'Y';
  if (LastKey == 'n') LastKey = 'N';
  return static_cast<char>(LastKey);
}

bool AskQuit() {
  if (AskYesNo("Quit ?") != 'Y') return false;
  CloseGraph();
  return true;
}

bool AskPlayAgain() { return AskYesNo("Play again ?") == 'Y'; }

bool AskSamePlayers() { return AskYesNo("Same Players ?") == 'Y'; }

void ShowEndNotice() {
  SetFillStyle(SolidFill, StripColour);
  Bar(0, 335, 268, 343);
  // In the colour the score labels left set; the text runs on past the strip.
  SetTextJustify(CenterText, TopText);
  OutTextXY(263, 335, "Press a mouse button when ready!");
  Sound(500);
  Delay(50);
  Sound(1100);
  Delay(50);
  Sound(900);
  Delay(50);
  NoSound();
  ClickWait(PointerX, PointerY, LeftButton, RightButton, LastKey);
  Bar(0, 335, 600, 343);
}

}  // namespace quintgr

// SPDX-License-Identifier: MIT
// The yes/no prompts at the bottom of the board screen (the panel is drawn
// by screens/yes_no_panel.h), and the end-of-game notice.
//
// With a mouse an answer is a click inside a button (less its outer pixel
// ring) or one of the letters Y, N, y, n; any other key counts as a click
// at the pointer. Without a mouse only the four letters answer. Nothing else
// makes a sound. The panel stays on the screen after the answer.
#include "flow/prompts.h"

#include "devices/clock.h"
#include "flow/turn_state.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "screens/yes_no_panel.h"

namespace quintgr {

namespace {

bool IsAnswerLetter(std::uint8_t key) { return key == 'Y' || key == 'N' || key == 'y' || key == 'n'; }

}  // namespace

char AskYesNo(std::string_view question) {
  DrawYesNoPanel(question);

  AwaitingAnswer(true);
  if (MousePresent) {
    for (;;) {
      ClickWait(PointerX, PointerY, LeftButton, RightButton, LastKey);
      if (IsAnswerLetter(LastKey)) break;
      if (const char button = YesNoButtonAt(PointerX, PointerY)) {
        LastKey = static_cast<std::uint8_t>(button);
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
  DrawEndNotice();
  Sound(500);
  Delay(50);
  Sound(1100);
  Delay(50);
  Sound(900);
  Delay(50);
  NoSound();
  ClickWait(PointerX, PointerY, LeftButton, RightButton, LastKey);
  ClearEndNotice();
}

}  // namespace quintgr

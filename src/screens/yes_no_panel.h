// SPDX-License-Identifier: MIT
// The yes/no panel at the bottom of the board screen: a blue question strip
// with a green YES and a red NO button; and the end-of-game notice in the
// same strip. Drawing only; the prompts (flow/prompts.h) read the answer.
// The drawing settings these set are not restored.
#pragma once

#include <string_view>

namespace quintgr {

// The strip with the question right-aligned in it, and the two buttons.
void DrawYesNoPanel(std::string_view question);
// 'Y' or 'N' for a point inside a button (less its outer pixel ring), else 0.
char YesNoButtonAt(int x, int y);

// The strip with "Press a mouse button when ready!", in the colour last set
// (the score labels'); the text runs on past the strip.
void DrawEndNotice();
// Clears the notice's line once it has been answered.
void ClearEndNotice();

}  // namespace quintgr

// SPDX-License-Identifier: MIT
// The high-score list panel drawn over the finished board.
#pragma once

#include <string>

#include "scores/high_score_list.h"

namespace quintgr {

std::string NumberText(long value, int width);
// Draws the list; the results of the first playersEntered players (2, or 1
// when player 2 is the computer, whose results are never entered) are the
// yellow rows.
void DrawHighScorePanel(const HighScoreList& list, int playersEntered = 2);

}  // namespace quintgr

// SPDX-License-Identifier: MIT
// The high-score list panel drawn over the finished board.
#pragma once

#include <array>
#include <string>

#include "scores/high_score_list.h"

namespace quintgr {

std::string NumberText(long value, int width);
// Draws the list; the results of the players entered (not the computer,
// nor a player who asked for hints) are the yellow rows.
void DrawHighScorePanel(const HighScoreList& list, std::array<bool, 2> entered = {true, true});

}  // namespace quintgr

// The high-score list panel drawn over the finished board.
#pragma once

#include <string>

#include "scores/high_score_list.h"

namespace quintgr {

std::string NumberText(long value, int width);
void DrawHighScorePanel(const HighScoreList& list);

}  // namespace quintgr

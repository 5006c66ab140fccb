// The score-table file: name lines ("Royal Flush" ...) each followed by a
// value line that replaces that category's points.
#pragma once

#include <optional>
#include <string>

#include "platform/dos.h"

namespace quintgr {

// Changes ScoreTable entries 0..8 from the file; never fails, never hangs.
void LoadScoreTable(const std::string& fileName);
// Reads the next line as a value line; the value when it is a number in 0..255.
std::optional<int> ReadScoreValue(TextFile& file);

}  // namespace quintgr

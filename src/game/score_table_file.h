// SPDX-License-Identifier: MIT
// The score-table file: name lines ("Royal Flush" ...) each followed by a
// value line that replaces that category's points.
#pragma once

#include <optional>
#include <string>

#include "platform/dos.h"

namespace quintgr {

// What loading noticed about the file.
struct ScoreTableLoad {
  // A line feed that does not follow a CR: the file has Unix line ends,
  // which DOS rules join into the line before, so its points may be lost.
  bool loneLineFeed = false;
};

// Changes ScoreTable entries 0..8 from the file; never fails, never hangs.
ScoreTableLoad LoadScoreTable(const std::string& fileName);

// The one warning line for a file with Unix line ends, naming it and the fix.
std::string LoneLineFeedWarning(const std::string& fileName);
// Reads the next line as a value line; the value when it is a number in 0..255.
std::optional<int> ReadScoreValue(TextFile& file);

}  // namespace quintgr

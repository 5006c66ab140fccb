// SPDX-License-Identifier: MIT
// The score-table file: name lines ("Royal Flush" ...) each followed by a
// value line that replaces that category's points.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dos.h"

namespace quintgr {

// What loading noticed about the file.
struct ScoreTableLoad {
  // A line feed that does not follow a CR: the file has Unix line ends,
  // which DOS rules join into the line before, so its points may be lost.
  bool loneLineFeed = false;
  // One per line not used as written, saying what is used instead (an
  // unknown name, a number out of range, characters after a number, a
  // missing number), or, with line 0, that the file holds no points at all.
  // None when the file has Unix line ends: that warning says it all.
  struct Note {
    int line = 0;
    std::string text;
  };
  std::vector<Note> notes;  // at most 20, then one that counts the rest
  std::uintmax_t notesLeftOut = 0;
};

// The warning line of a note: "points file "NAME", line N: TEXT".
std::string ScoreTableWarning(const std::string& fileName, const ScoreTableLoad::Note& note);

// Changes ScoreTable entries 0..8 from the file; never fails, never hangs.
ScoreTableLoad LoadScoreTable(const std::string& fileName);

// The one warning line for a file with Unix line ends, naming it and the fix.
std::string LoneLineFeedWarning(const std::string& fileName);
// Reads the next line as a value line; the value when it is a number in 0..255.
std::optional<int> ReadScoreValue(TextFile& file);

}  // namespace quintgr

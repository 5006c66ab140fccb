// SPDX-License-Identifier: MIT
// The ten places of the high-score list, as the file and the panel hold them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quintgr {

struct HighScoreEntry {
  std::int16_t Score = 0;  // 0 or less: an empty place
  std::string Date;        // 11 characters
  std::string Name;        // at most 255 characters
};
using HighScoreList = std::array<HighScoreEntry, 11>;  // places 1..10 (slot 0 unused)

extern std::string DateText;  // the date of the run, 11 characters

}  // namespace quintgr

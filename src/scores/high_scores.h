// SPDX-License-Identifier: MIT
// The high-score file "quintgr.hi": ten lines of score, date and name, read,
// merged with the game's two results and rewritten after every game.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "scores/high_score_list.h"

namespace quintgr {

// "quintgr.hi" in the current folder, or the file in the user's data folder
// of an installed game ("" when there is none: the list is then not kept).
extern std::string HighScoreFileName;
// When not empty, the folder of HighScoreFileName, created (mode 0700, with
// any missing parents) before the list is first written.
extern std::string HighScoreFolder;
extern const std::array<const char*, 12> MonthNames;

std::string FormatDateText(int year, int month, int day);
void MakeDateText();

// The file's ten places (missing or unreadable places are empty). opened,
// when given, tells whether the file could be opened for reading.
HighScoreList ReadHighScoreList(const std::string& path, bool* opened = nullptr);
// The ten places of a file's bytes.
HighScoreList HighScoreListOf(std::string_view bytes);
// Puts one result into the list with the tie and shifting rules.
void MergeHighScore(HighScoreList& list, int total, const std::string& date, const std::string& name);
// Writes the list to a temporary file and renames it over path; false (and
// the old file untouched) when anything fails. A path that is no regular
// file, or a file without write permission, is not replaced. Temporary
// files of earlier rewrites that never finished (path, a dot and six letters
// or digits; regular, ours, a minute old) are removed first.
bool WriteHighScoreList(const std::string& path, const HighScoreList& list);

// Test hook: when 0 or more, WriteHighScoreList fails after writing that many
// bytes of the new list. -1 (the default) for normal writing.
extern long HighScoreWriteFailAfter;

// Merges the game's totals into the high-score file, under its lock, and
// shows the list; only the players entered go in (not player 2 when it is
// the computer or a recorded game, nor a player who asked for hints). When
// the file cannot be changed, one warning says why and the list is shown as
// it would have been.
void UpdateHighScores(std::array<bool, 2> entered = {true, true});

}  // namespace quintgr

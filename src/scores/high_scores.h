// The high-score file "quintgr.hi": ten lines of score, date and name, read,
// merged with the game's two results and rewritten after every game.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quintgr {

struct HighScoreEntry {
  std::int16_t Score = 0;  // 0 or less: an empty place
  std::string Date;        // 11 characters
  std::string Name;        // at most 255 characters
};
using HighScoreList = std::array<HighScoreEntry, 11>;  // places 1..10 (slot 0 unused)

// "quintgr.hi" in the current folder, or the file in the user's data folder
// of an installed game ("" when there is none: the list is then not kept).
extern std::string HighScoreFileName;
// When not empty, the folder of HighScoreFileName, created (mode 0700, with
// any missing parents) before the list is first written.
extern std::string HighScoreFolder;
extern std::string DateText;  // the date of the run, 11 characters
extern const std::array<const char*, 12> MonthNames;

std::string FormatDateText(int year, int month, int day);
void MakeDateText();

// The file's ten places (missing or unreadable places are empty). opened,
// when given, tells whether the file could be opened for reading.
HighScoreList ReadHighScoreList(const std::string& path, bool* opened = nullptr);
// Puts one result into the list with the tie and shifting rules.
void MergeHighScore(HighScoreList& list, int total, const std::string& date, const std::string& name);
// Writes the list to a temporary file and renames it over path; false (and
// the old file untouched) when anything fails. A path that is no regular
// file, or a file without write permission, is not replaced. Temporary
// files of earlier rewrites that never finished (path, a dot and six letters
// or digits; regular, ours, a minute old) are removed first.
bool WriteHighScoreList(const std::string& path, const HighScoreList& list);

// The same care for any file: content goes to a temporary file beside path,
// reaches the disk, and is renamed over path (or where a link at path
// points), keeping its permissions; false, with path as it was, when
// anything fails or path is no regular file we may write. failAfter >= 0
// makes the write fail after that many bytes (for tests).
bool ReplaceFileSafely(const std::string& path, const std::string& content, long failAfter = -1);
// The same with the content given piece by piece: write hands each piece to
// put, which returns false when it could not be written, and returns false
// itself when the content could not be made.
using PutBytes = std::function<bool(std::string_view bytes)>;
bool ReplaceFileSafely(const std::string& path, const std::function<bool(const PutBytes&)>& write, long failAfter = -1);
// Creates folder and its missing parents, each private to the user (0700).
bool MakePrivateFolder(const std::string& folder);

// Test hook: when 0 or more, WriteHighScoreList fails after writing that many
// bytes of the new list. -1 (the default) for normal writing.
extern long HighScoreWriteFailAfter;

void UpdateHighScores();

}  // namespace quintgr

// SPDX-License-Identifier: MIT
// The high-score file "quintgr.hi": ten lines of score, date and name.
//
// After every game the file is read, both players' totals are merged in,
// the whole list is written back, and the panel shows it. A line reads as
// its score (bytes up to 32 skipped, then the run above 32); when the score
// is positive, one separator, an 11-character date, one separator and the
// rest of the line as the name. A score that is no number or does not fit
// 16 bits makes an empty place.
//
// The read, the merge and the rewrite happen under the file's lock, so games
// ending at the same time each merge into the list the one before left.
// The list is written to a temporary file in the same folder and renamed
// over the old one only when every byte has reached the disk, so a failed
// write never costs the previous list. A file that exists but cannot be
// read, a read-only file, anything that is not a regular file and a file
// another game keeps locked for ten seconds are left as they are. Each such
// failure is one warning on standard error; the game goes on and shows the
// list as it would have been. A temporary file left by a rewrite that never
// finished (a crash, a kill, a full disk) is removed at the next rewrite.
#include "scores/high_scores.h"

#include <cstdio>
#include <limits>
#include <optional>
#include <vector>

#include "game/board.h"
#include "platform/dos.h"
#include "platform/host_files.h"
#include "platform/warnings.h"
#include "scores/high_score_panel.h"
#include "screens/text_screens.h"

namespace quintgr {

std::string HighScoreFileName = "quintgr.hi";
std::string HighScoreFolder;
const std::array<const char*, 12> MonthNames = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
long HighScoreWriteFailAfter = -1;

namespace {

constexpr std::size_t kDateLength = 11;
constexpr std::size_t kNameLength = 255;
// Ten lines are a few kilobytes: a file far larger is no list of ours.
constexpr std::uintmax_t kHighScoreFileCap = 1024 * 1024;

std::string EntryLine(const HighScoreEntry& e) {
  std::string line = Str(e.Score);
  if (e.Score > 0) {
    // The date field is always 11 characters, so the name is found again
    // even when a damaged file gave a shorter date.
    std::string date = e.Date.substr(0, kDateLength);
    date.resize(kDateLength, ' ');
    line += ' ';
    line += date;
    line += ' ';
    line += e.Name;
  }
  line += "\r\n";
  return line;
}

}  // namespace

std::string FormatDateText(int year, int month, int day) {
  const char* name = month >= 1 && month <= 12 ? MonthNames[static_cast<std::size_t>(month - 1)] : "   ";
  return Str(day, 2) + " " + name + " " + Str(year, 4);
}

void MakeDateText() {
  const DosDate d = GetDate();
  DateText = FormatDateText(d.year, d.month, d.day);
}

namespace {

HighScoreList ReadPlaces(TextFile& file) {
  HighScoreList list{};
  for (std::size_t k = 1; k <= 10; ++k) {
    HighScoreEntry& e = list[k];
    long score = 0;
    const bool number = file.ReadInt(score);
    if (number && score >= std::numeric_limits<std::int16_t>::min() &&
        score <= std::numeric_limits<std::int16_t>::max()) {
      e.Score = static_cast<std::int16_t>(score);
      if (e.Score > 0) {
        // A separator is any character but the line end, so a line that
        // ends early leaves the next line to the next place.
        file.ReadString(1);
        e.Date = file.ReadString(kDateLength);
        file.ReadString(1);
        e.Name = file.ReadString(kNameLength);
      }
    }
    file.SkipLine();
  }
  return list;
}

std::string ListText(const HighScoreList& list) {
  std::string content;
  for (std::size_t k = 1; k <= 10; ++k) content += EntryLine(list[k]);
  return content;
}

}  // namespace

HighScoreList ReadHighScoreList(const std::string& path, bool* opened) {
  TextFile file;
  const bool ok = file.OpenRead(path);
  if (opened) *opened = ok;
  if (!ok) return HighScoreList{};
  return ReadPlaces(file);
}

HighScoreList HighScoreListOf(std::string_view bytes) {
  TextFile file;
  file.OpenBytes(bytes);
  return ReadPlaces(file);
}

void MergeHighScore(HighScoreList& list, int total, const std::string& date, const std::string& name) {
  std::size_t k = 10;
  while (k > 0 && total > list[k].Score) --k;
  if (k == 10) return;
  const std::size_t p = k + 1;
  for (std::size_t j = 9; j >= p; --j) {
    if (list[j].Score > 0) list[j + 1] = list[j];
  }
  list[p] = HighScoreEntry{static_cast<std::int16_t>(total), date, name};
}

bool WriteHighScoreList(const std::string& path, const HighScoreList& list) {
  return platform::ReplaceFile(path, ListText(list), HighScoreWriteFailAfter);
}

void UpdateHighScores(std::array<bool, 2> entered) {
  const int total1 = Scores[0].Total;
  const int total2 = Scores[1].Total;
  // The game's results merged into the list of the file (null: no file).
  const auto merged = [&](const std::string* old) {
    HighScoreList list{};
    if (!old) {
      const HighScoreEntry first{Scores[0].Total, DateText, PlayerName[0]};
      const HighScoreEntry second{Scores[1].Total, DateText, PlayerName[1]};
      // The computer's results are never entered (they would soon fill the
      // list with its own games), nor a recorded player's (played before,
      // and entered then).
      if (entered[0] && entered[1]) {
        list[1] = total1 > total2 ? first : second;
        list[2] = total1 > total2 ? second : first;
      } else if (entered[0] || entered[1]) {
        list[1] = entered[0] ? first : second;
      }
    } else {
      list = HighScoreListOf(*old);
      if (entered[0]) MergeHighScore(list, total1, DateText, PlayerName[0]);
      if (entered[1]) MergeHighScore(list, total2, DateText, PlayerName[1]);
    }
    return list;
  };
  std::optional<HighScoreList> shown;
  std::string problem;
  if (HighScoreFileName.empty()) {
    problem = "there is no folder to keep them in (neither XDG_DATA_HOME nor HOME is set)";
  } else if (!platform::MakeFolders(HighScoreFolder)) {
    problem = "the folder \"" + HighScoreFolder + "\" cannot be made";
  } else {
    const platform::ChangeResult result = platform::RewriteFile(
        HighScoreFileName, kHighScoreFileCap,
        [&](const std::string* old) {
          shown = merged(old);
          return ListText(*shown);
        },
        HighScoreWriteFailAfter);
    if (result.change != platform::Change::Done) {
      problem = "\"" + HighScoreFileName + "\" " +
                (result.change == platform::Change::Failed ? "cannot be written" : "is kept as it is") + " (" +
                result.reason + ")";
    }
  }
  if (!problem.empty()) platform::Warn("this game's results are not in the high scores: " + problem);
  // The list as it would have been: from the file as it can be read now.
  if (!shown) {
    std::string old;
    const bool there = FindFirst(HighScoreFileName, 63) == 0;
    if (there && platform::ReadWholeFile(HighScoreFileName, kHighScoreFileCap, old) != platform::ReadResult::Read) {
      old.clear();
    }
    shown = merged(there ? &old : nullptr);
  }
  DrawHighScorePanel(*shown, entered);
}

}  // namespace quintgr

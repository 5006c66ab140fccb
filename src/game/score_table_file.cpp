// SPDX-License-Identifier: MIT
// The score-table file: a DOS text file in which a line beginning (after its
// leading spaces) with one of nine four-character keys names a category, and
// the line right after it holds that category's points, 0..255. Every other
// line is ignored. The value line is consumed whether or not it is accepted,
// and the end of the file is tested only before a name line, so a key on the
// last line is ignored and a key right after a key is lost as a bad value.
//
// The file is read by DOS rules on purpose (stored files rely on them); a
// file with Unix line ends is noted so the player can be told.
//
// Loading never fails and always ends: anything that is not a regular file
// (a directory, a device, a pipe) or cannot be opened changes nothing, and
// the number of lines read is bounded by the size of the file.
#include "game/score_table_file.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "game/hands.h"
#include "platform/host_files.h"

namespace quintgr {

namespace {

// In the order of the ScoreTable entries 0..8; Nothing has no key.
constexpr std::array<std::string_view, 9> Keys = {"Roya", "Runn", "4 of", "Stra", "Full",
                                                   "3 of", "Flus", "2 pa", "1 pa"};

constexpr std::size_t MaxLine = 255;

std::string ReadNoting(TextFile& file, ScoreTableLoad& noted) {
  std::string line = file.ReadLine(MaxLine);
  if (line.find('\n') != std::string::npos) noted.loneLineFeed = true;
  return line;
}

std::optional<int> ValueOf(const std::string& line) {
  long value = 0;
  if (Val(line, value) != 0) return std::nullopt;
  if (value < 0 || value > 255) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

std::optional<int> ReadScoreValue(TextFile& file) { return ValueOf(file.ReadLine(MaxLine)); }

std::string LoneLineFeedWarning(const std::string& fileName) {
  std::string quoted = "'";
  for (const char c : fileName) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  quoted += "'";
  return "\"" + fileName +
         "\" has Unix line ends (LF); it is read with DOS line ends (CR), so its points may be ignored. "
         "Fix: sed -i 's/\\r*$/\\r/' " + quoted;
}

ScoreTableLoad LoadScoreTable(const std::string& fileName) {
  ScoreTableLoad noted;
  // A directory, device or pipe is no score table: reading one could block
  // or never end.
  if (platform::IsThereButNotRegular(fileName)) return noted;

  TextFile file;
  if (!file.OpenRead(fileName)) return noted;

  // Every line read before the end consumes at least one byte (a character
  // or the CR of an empty line), so a file of n bytes has at most n + 1 lines.
  // The bound only stops a file that grows while it is read.
  std::uintmax_t readsLeft = UINTMAX_MAX;
  if (const std::optional<std::uintmax_t> size = platform::FileSize(fileName)) readsLeft = *size + 2;
  std::string line = ReadNoting(file, noted);
  while (!file.Eof() && readsLeft-- > 0) {
    std::size_t first = 0;
    while (first < line.size() && line[first] == ' ') ++first;
    const std::string_view key = std::string_view(line).substr(first, 4);
    for (std::size_t entry = 0; entry < Keys.size(); ++entry) {
      if (key != Keys[entry]) continue;
      if (const std::optional<int> value = ValueOf(ReadNoting(file, noted))) {
        ScoreTable[entry] = static_cast<std::uint8_t>(*value);
      }
      break;
    }
    line = ReadNoting(file, noted);
  }
  file.Close();
  return noted;
}

}  // namespace quintgr

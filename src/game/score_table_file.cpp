// SPDX-License-Identifier: MIT
// The score-table file: a DOS text file in which a line beginning (after its
// leading spaces) with one of nine four-character keys names a category, and
// the line right after it holds that category's points, 0..255. Every other
// line is ignored. The value line is consumed whether or not it is accepted,
// and the end of the file is tested only before a name line, so a key on the
// last line is ignored and a key right after a key is lost as a bad value.
//
// The file is read by DOS rules on purpose (stored files rely on them); a
// file with Unix line ends is noted so the player can be told, and so is
// every line that is not used as written, with what is used instead.
//
// Loading never fails and always ends: anything that is not a regular file
// (a directory, a device, a pipe) or cannot be opened changes nothing, and
// the number of lines read is bounded by the size of the file.
#include "game/score_table_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string_view>
#include <utility>

#include "game/hands.h"
#include "platform/host_files.h"

namespace quintgr {

namespace {

// In the order of the ScoreTable entries 0..8; Nothing has no key.
constexpr std::array<std::string_view, 9> Keys = {"Roya", "Runn", "4 of", "Stra", "Full",
                                                   "3 of", "Flus", "2 pa", "1 pa"};

constexpr std::size_t kMaxLine = 255;

std::string ReadNoting(TextFile& file, ScoreTableLoad& noted, int& lineNumber) {
  std::string line = file.ReadLine(kMaxLine);
  ++lineNumber;
  if (line.find('\n') != std::string::npos) noted.loneLineFeed = true;
  return line;
}

std::optional<int> ValueOf(const std::string& line) {
  long value = 0;
  if (Val(line, value) != 0) return std::nullopt;
  if (value < 0 || value > 255) return std::nullopt;
  return static_cast<int>(value);
}

std::string_view WithoutLeadingSpaces(std::string_view line) {
  return line.substr(std::min(line.size(), line.find_first_not_of(' ')));
}

// The entry a line names, or -1.
int KeyOf(std::string_view line) {
  const std::string_view key = WithoutLeadingSpaces(line).substr(0, 4);
  for (std::size_t entry = 0; entry < Keys.size(); ++entry) {
    if (key == Keys[entry]) return static_cast<int>(entry);
  }
  return -1;
}

// Whether a line begins (after its spaces) with a number as a value line
// writes it: a sign, then decimal digits or "$" and hexadecimal digits.
bool BeginsWithNumber(std::string_view line) {
  std::string_view t = WithoutLeadingSpaces(line);
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
  if (!t.empty() && t.front() == '$') {
    return t.size() > 1 && std::isxdigit(static_cast<unsigned char>(t[1]));
  }
  return !t.empty() && t.front() >= '0' && t.front() <= '9';
}

// Whether the whole line is a number, in range or not.
bool IsNumber(std::string_view line) {
  std::string_view t = WithoutLeadingSpaces(line);
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
  const bool hex = !t.empty() && t.front() == '$';
  if (hex) t.remove_prefix(1);
  return !t.empty() && std::all_of(t.begin(), t.end(), [hex](char c) {
    return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : c >= '0' && c <= '9';
  });
}

// The line in double quotes for a message: printable ASCII as it is, any
// other byte as "?", and no more than 40 characters of it.
std::string Quoted(std::string_view line) {
  constexpr std::size_t kShown = 40;
  std::string text = "\"";
  for (const char c : line.substr(0, kShown)) text += c >= ' ' && c <= '~' ? c : '?';
  return text + (line.size() > kShown ? "...\"" : "\"");
}

// Why the value line of an entry is not taken, and what the entry keeps.
ScoreTableLoad::Note ValueNote(int entry, const std::string& value, int valueLine, int nameLine) {
  const std::string name(CategoryLabels[static_cast<std::size_t>(entry)]);
  const std::string keeps = "; " + name + " keeps " + std::to_string(ScoreTable[static_cast<std::size_t>(entry)]);
  const std::string ofName = name + " (line " + std::to_string(nameLine) + ")";
  std::string why;
  if (WithoutLeadingSpaces(value).empty()) {
    why = "no number after " + ofName + ": its number belongs on the line right after it";
  } else if (KeyOf(value) >= 0) {
    why = Quoted(value) + " stands where the number of " + ofName + " belongs and is not read as a name either";
  } else if (IsNumber(value)) {
    why = Quoted(value) + " is out of range (0 to 255)";
  } else if (BeginsWithNumber(value)) {
    why = Quoted(value) + " has characters after the number (not even a space may follow it)";
  } else {
    why = Quoted(value) + " is no number";
  }
  return {valueLine, why + keeps};
}

// A line that is no hand's name but holds a number: the name before it is
// likely misspelt.
ScoreTableLoad::Note StrayNumberNote(const std::string& line, int number, const std::string& before) {
  const std::string_view named = WithoutLeadingSpaces(before);
  if (number > 1 && !named.empty() && named.front() != ';' && !BeginsWithNumber(named) && KeyOf(before) < 0) {
    return {number - 1, Quoted(before) +
                            " is no hand's name (Royal Flush, Running Flush, 4 of a kind, Straight, Full House, "
                            "3 of a kind, Flush, 2 pairs, 1 pair, with these capitals), so the number on line " +
                            std::to_string(number) + " is not used"};
  }
  return {number, "the number " + Quoted(line) + " follows no hand's name and is not used"};
}

// Keeps a note, up to kMaxNotes; the rest are only counted (a huge file of
// stray lines costs no memory).
void Note(ScoreTableLoad& noted, ScoreTableLoad::Note note) {
  constexpr std::size_t kMaxNotes = 20;
  if (noted.notes.size() < kMaxNotes) {
    noted.notes.push_back(std::move(note));
  } else {
    ++noted.notesLeftOut;
  }
}

}  // namespace

std::optional<int> ReadScoreValue(TextFile& file) { return ValueOf(file.ReadLine(kMaxLine)); }

std::string LoneLineFeedWarning(const std::string& fileName) {
  std::string quoted = "'";
  for (const char c : fileName) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  quoted += "'";
  return "\"" + fileName +
         "\" has Unix line ends (LF); it is read with DOS line ends (CR), so its points may be ignored. "
         "Fix: sed -i 's/\\r*$/\\r/' " + quoted;
}

std::string ScoreTableWarning(const std::string& fileName, const ScoreTableLoad::Note& note) {
  return "points file \"" + fileName + "\"" + (note.line > 0 ? ", line " + std::to_string(note.line) + ": " : " ") +
         note.text;
}

ScoreTableLoad LoadScoreTable(const std::string& fileName) {
  ScoreTableLoad noted;
  // A directory, device or pipe is no score table: reading one could block
  // or never end.
  const ScoreTableLoad::Note unread = {0, "cannot be read (no regular file, or no permission); the built-in points are used"};
  if (platform::IsThereButNotRegular(fileName)) {
    noted.notes.push_back(unread);
    return noted;
  }

  TextFile file;
  if (!file.OpenRead(fileName)) {
    noted.notes.push_back(unread);
    return noted;
  }

  // Every line read before the end consumes at least one byte (a character
  // or the CR of an empty line), so a file of n bytes has at most n + 1 lines.
  // The bound only stops a file that grows while it is read.
  std::uintmax_t readsLeft = UINTMAX_MAX;
  if (const std::optional<std::uintmax_t> size = platform::FileSize(fileName)) readsLeft = *size + 2;
  int lineNumber = 0;
  bool taken = false;
  std::string before;
  std::string line = ReadNoting(file, noted, lineNumber);
  while (!file.Eof() && readsLeft-- > 0) {
    if (const int entry = KeyOf(line); entry >= 0) {
      const int nameLine = lineNumber;
      const std::string valueLine = ReadNoting(file, noted, lineNumber);
      if (const std::optional<int> value = ValueOf(valueLine)) {
        ScoreTable[static_cast<std::size_t>(entry)] = static_cast<std::uint8_t>(*value);
        taken = true;
      } else {
        Note(noted, ValueNote(entry, valueLine, lineNumber, nameLine));
      }
      before = valueLine;
    } else {
      if (IsNumber(line)) Note(noted, StrayNumberNote(line, lineNumber, before));
      before = line;
    }
    line = ReadNoting(file, noted, lineNumber);
  }
  // The last line is never examined: a name there has no number after it.
  if (const int entry = KeyOf(line); entry >= 0) {
    Note(noted, {lineNumber, std::string(CategoryLabels[static_cast<std::size_t>(entry)]) +
                                 " is the last line, with no number after it; it keeps " +
                                 std::to_string(ScoreTable[static_cast<std::size_t>(entry)])});
  } else if (IsNumber(line)) {
    Note(noted, StrayNumberNote(line, lineNumber, before));
  }
  file.Close();
  if (noted.notesLeftOut > 0) {
    noted.notes.push_back({0, "has " + std::to_string(noted.notesLeftOut) + " more line" +
                                  (noted.notesLeftOut == 1 ? "" : "s") + " not used as written"});
  }
  if (!taken && noted.notes.empty()) {
    noted.notes.push_back({0, "holds no points (a hand's name, then its number on the next line); the built-in "
                              "points are used"});
  }
  // Read with Unix line ends the whole file is one line: one warning says why.
  if (noted.loneLineFeed) noted.notes.clear();
  return noted;
}

}  // namespace quintgr

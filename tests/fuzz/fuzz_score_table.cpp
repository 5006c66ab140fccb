// SPDX-License-Identifier: MIT
// Fuzz target: the score-table file reader on arbitrary bytes. Besides not
// crashing or hanging, the reader must agree with a model that works on the
// whole text at once: the text ends at the first byte 26, lines end at CR
// (an LF right after a CR belongs to the line end), only the first 255
// characters of a line count, and the file's end is tested only before a
// name line, so a key on the last line is ignored.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "game/hands.h"
#include "game/score_table_file.h"

namespace {

struct ModelLine {
  std::string text;  // at most 255 characters
  std::size_t end;   // offset just past the line end
};

std::vector<ModelLine> SplitLines(std::string_view text) {
  std::vector<ModelLine> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t cr = text.find('\r', at);
    std::size_t stop = cr == std::string_view::npos ? text.size() : cr;
    ModelLine line{std::string(text.substr(at, std::min<std::size_t>(stop - at, 255))), stop};
    if (cr != std::string_view::npos) {
      line.end = cr + 1;
      if (line.end < text.size() && text[line.end] == '\n') ++line.end;
    }
    at = line.end;
    lines.push_back(std::move(line));
  }
  return lines;
}

bool ModelValue(std::string_view s, int& value) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  const bool hex = i < s.size() && s[i] == '$';
  if (hex) ++i;
  if (i == s.size()) return false;
  long long n = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (d < 0) return false;
    n = n * (hex ? 16 : 10) + d;
    if (n > 2147483648LL) return false;
  }
  if (negative) n = -n;
  if (n > 2147483647LL || n < 0 || n > 255) return false;
  value = static_cast<int>(n);
  return true;
}

std::array<std::uint8_t, 10> Model(std::string_view bytes) {
  const std::string_view text = bytes.substr(0, bytes.find('\x1a'));
  const std::vector<ModelLine> lines = SplitLines(text);
  static constexpr std::array<std::string_view, 9> keys = {"Roya", "Runn", "4 of", "Stra", "Full",
                                                          "3 of", "Flus", "2 pa", "1 pa"};
  std::array<std::uint8_t, 10> table = quintgr::kBuiltInScoreTable;
  std::size_t next = 0, at = 0;
  const auto readLine = [&]() -> std::string_view {
    if (next == lines.size()) return {};
    at = lines[next].end;
    return lines[next++].text;
  };
  std::string_view line = readLine();
  while (at < text.size()) {
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    const std::string_view key = line.substr(0, 4);
    for (std::size_t entry = 0; entry < keys.size(); ++entry) {
      if (key != keys[entry]) continue;
      int value = 0;
      if (ModelValue(readLine(), value)) table[entry] = static_cast<std::uint8_t>(value);
      break;
    }
    line = readLine();
  }
  return table;
}

struct ScratchFile {
  ScratchFile() {
    const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    path = std::string(base) + "/quintgr-fuzz-" + std::to_string(::getpid()) + ".ini";
  }
  ~ScratchFile() { std::remove(path.c_str()); }
  std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ScratchFile scratch;
  const std::string& path = scratch.path;
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  quintgr::ScoreTable = quintgr::kBuiltInScoreTable;
  quintgr::LoadScoreTable(path);
  const std::array<std::uint8_t, 10> expected =
      Model(std::string_view(reinterpret_cast<const char*>(data), size));
  if (quintgr::ScoreTable != expected) __builtin_trap();
  return 0;
}

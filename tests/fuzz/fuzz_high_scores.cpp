// SPDX-License-Identifier: MIT
// Fuzz target: a high-score file of arbitrary bytes is read, two results are
// merged into the list and the list is written back, sometimes with a write
// that fails part way. What must hold:
//   - a failed write reports failure and leaves the old file byte for byte;
//   - a good write reads back as the same list (dates padded to 11);
//   - a result that beats place 10 is in the list, below a score at least
//     as high;
//   - no temporary file is left behind either way.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "scores/high_scores.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
  Folder() {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    path = base / ("quintgr-fuzz-hi-" + std::to_string(::getpid()));
    fs::create_directories(path);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

std::string Slurp(const std::string& path) {
  std::string bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
  }
  return bytes;
}

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// A list read from a damaged file need not be in order and may already hold
// the same entry, so any place with the entry below a score at least as
// high will do.
bool Entered(const quintgr::HighScoreList& list, int total, const std::string& name) {
  for (std::size_t k = 1; k <= 10; ++k) {
    if (list[k].Score == total && list[k].Name == name && (k == 1 || list[k - 1].Score >= total)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Folder folder;
  const std::string path = (folder.path / "quintgr.hi").string();
  const std::string original(reinterpret_cast<const char*>(data), size);
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  quintgr::HighScoreList list = quintgr::ReadHighScoreList(path);
  for (std::size_t k = 1; k <= 10; ++k) Check(list[k].Date.size() <= 11 && list[k].Name.size() <= 255);

  const int first = size > 0 ? data[0] * 10 : 0;
  const int second = size > 1 ? data[1] * 10 : 0;
  const std::string longName(255, 'x');
  const bool firstEnters = first > list[10].Score;
  quintgr::MergeHighScore(list, first, " 5 JUN 1990", "Ann");
  if (firstEnters) Check(Entered(list, first, "Ann"));
  const bool secondEnters = second > list[10].Score;
  quintgr::MergeHighScore(list, second, " 5 JUN 1990", longName);
  if (secondEnters) Check(Entered(list, second, longName));

  // Byte 2, when below 64, makes the write fail after that many bytes, if
  // the new file is longer than that.
  std::size_t length = 0;
  for (std::size_t k = 1; k <= 10; ++k) {
    length += std::to_string(list[k].Score).size() + 2;
    if (list[k].Score > 0) length += 13 + list[k].Name.size();
  }
  quintgr::HighScoreWriteFailAfter = size > 2 && data[2] < 64 ? data[2] : -1;
  const bool injected = size > 2 && data[2] < 64 && data[2] < length;
  const bool written = quintgr::WriteHighScoreList(path, list);
  quintgr::HighScoreWriteFailAfter = -1;
  Check(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()) == 1);
  if (injected) {
    Check(!written && Slurp(path) == original);
    return 0;
  }
  Check(written);

  const quintgr::HighScoreList again = quintgr::ReadHighScoreList(path);
  for (std::size_t k = 1; k <= 10; ++k) {
    const quintgr::HighScoreEntry& a = list[k];
    const quintgr::HighScoreEntry& b = again[k];
    Check(a.Score == b.Score);
    if (a.Score > 0) {
      std::string date = a.Date;
      date.resize(11, ' ');
      Check(b.Date == date && b.Name == a.Name);
    }
  }
  return 0;
}

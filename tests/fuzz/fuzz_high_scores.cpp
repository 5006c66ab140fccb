// Fuzz target: reading a high-score file of arbitrary bytes, merging two
// results into it and writing it back.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "scores/high_scores.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/quintgr-fuzz-" + std::to_string(::getpid()) + ".hi";
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  quintgr::HighScoreList list = quintgr::ReadHighScoreList(path);
  const int first = size > 0 ? data[0] * 10 : 0;
  const int second = size > 1 ? data[1] * 10 : 0;
  quintgr::MergeHighScore(list, first, " 5 JUN 1990", "Ann");
  quintgr::MergeHighScore(list, second, " 5 JUN 1990", std::string(255, 'x'));
  quintgr::WriteHighScoreList(path, list);
  quintgr::HighScoreList again = quintgr::ReadHighScoreList(path);
  for (int k = 1; k <= 10; ++k) {
    const auto& a = list[static_cast<std::size_t>(k)];
    const auto& b = again[static_cast<std::size_t>(k)];
    // What we write we read back the same, for every place we wrote in full.
    if (a.Score > 0 && a.Date.size() == 11 && a.Name.find('\r') == std::string::npos &&
        a.Name.find('\x1a') == std::string::npos && (a.Score != b.Score || a.Name != b.Name)) {
      __builtin_trap();
    }
  }
  return 0;
}

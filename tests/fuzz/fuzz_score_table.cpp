// Fuzz target: the score-table file reader on arbitrary bytes.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "game/hands.h"
#include "game/score_table_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/quintgr-fuzz-" + std::to_string(::getpid()) + ".ini";
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  quintgr::ScoreTable = quintgr::BuiltInScoreTable;
  quintgr::LoadScoreTable(path);
  if (quintgr::ScoreTable[quintgr::Nothing] != 0) __builtin_trap();
  return 0;
}

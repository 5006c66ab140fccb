// SPDX-License-Identifier: MIT
// quintgr-ai bench: plays the deals with the players asked for, and refuses
// bad arguments with a message and a non-zero exit.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct BenchRun {
  int exitCode = -1;
  std::string output;
};

BenchRun Bench(const std::string& args) {
  const std::string command = std::string(QG_BINARY_DIR) + "/quintgr-ai bench " + args + " 2>&1";
  BenchRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(BenchTool, PrintsARowPerPlayer) {
  const BenchRun run = Bench("--deals=3 --first=2147483645 --level=random,easy --threads=2");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("deals 2147483645..2147483647"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("| random |"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("| easy |"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("| hard |"), std::string::npos) << run.output;
}

// --scores writes one line a game, so that two runs can be compared deal by
// deal; the mean of those lines is the mean in the table.
TEST(BenchTool, WritesEveryGamesPoints) {
  const std::string path = std::string(QG_BINARY_DIR) + "/bench_scores_test.txt";
  std::remove(path.c_str());
  const BenchRun run = Bench("--deals=4 --first=9 --level=greedy,values --threads=3 --scores=" + path);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  FILE* f = std::fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char name[32];
  long long deal;
  int points;
  std::vector<std::string> lines;
  int valuesTotal = 0;
  while (std::fscanf(f, "%31s %lld %d", name, &deal, &points) == 3) {
    lines.push_back(std::string(name) + " " + std::to_string(deal));
    if (std::string(name) == "values") valuesTotal += points;
  }
  std::fclose(f);
  const std::vector<std::string> expected = {"greedy 9", "greedy 10", "greedy 11", "greedy 12",
                                             "values 9", "values 10", "values 11", "values 12"};
  EXPECT_EQ(lines, expected);
  char mean[32];
  std::snprintf(mean, sizeof mean, "| values | %.1f |", valuesTotal / 4.0);
  EXPECT_NE(run.output.find(mean), std::string::npos) << run.output;
  std::remove(path.c_str());
}

// The American sample table and the build's own values file both play.
TEST(BenchTool, PlaysTheSampleTableAndAValuesFile) {
  const BenchRun american =
      Bench("--deals=2 --level=values --learn-percent=2 --table=" QG_SOURCE_DIR "/data/american.ini");
  ASSERT_EQ(american.exitCode, 0) << american.output;
  EXPECT_NE(american.output.find("points table: 100 75 50 15 25 10 20 5 2"), std::string::npos)
      << american.output;
  EXPECT_NE(american.output.find("| reaching 200 |"), std::string::npos) << american.output;
  const BenchRun file = Bench("--deals=2 --level=values --values=" QG_BINARY_DIR "/quintgr.values");
  EXPECT_EQ(file.exitCode, 0) << file.output;
}

// A table on which the last card often turns a line into a hand that pays
// less (two pairs or a full house below a pair or three of a kind): the
// greedy player then has only losing cells and must still take one. The
// file's "; Won game:" comment sets the mark of the won column.
TEST(BenchTool, GreedyFinishesWhenEveryCellLosesPoints) {
  const std::string path = std::string(QG_BINARY_DIR) + "/bench_losing_table.ini";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("; Won game: 40\r\nRoyal Flush\r\n0\r\nRunning Flush\r\n0\r\n4 of a kind\r\n0\r\n"
             "Straight\r\n0\r\nFull House\r\n1\r\n3 of a kind\r\n30\r\nFlush\r\n0\r\n"
             "2 pairs\r\n0\r\n1 pair\r\n10\r\n",
             f);
  std::fclose(f);
  const BenchRun run = Bench("--deals=20 --level=greedy --learn-percent=1 --threads=2 --table=" + path);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("points table: 0 0 0 0 1 30 0 0 10"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("| reaching 40 |"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("| greedy |"), std::string::npos) << run.output;
  std::remove(path.c_str());
}

TEST(BenchTool, RefusesBadArguments) {
  const struct {
    const char* args;
    int exitCode;
  } cases[] = {
      {"--deals=0", 2},
      {"--deals=ten", 2},
      {"--first=2147483647 --deals=2", 2},
      {"--level=random,clever", 2},
      {"--table=/nonexistent/points.ini", 1},
      {"--values=/nonexistent/quintgr.values", 1},
      {"--values=" QG_SOURCE_DIR "/data/quintgr.ini", 1},  // not a values file
      {"--scores=/nonexistent/scores.txt --deals=1 --level=random", 1},
      {"--frobnicate", 2},
  };
  for (const auto& c : cases) {
    const BenchRun run = Bench(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.output;
    EXPECT_NE(run.output.find("quintgr-ai"), std::string::npos) << c.args << "\n" << run.output;
  }
}

}  // namespace

// SPDX-License-Identifier: MIT
// The high-score file and panel in the real program, headless: whole
// keyboard games write quintgr.hi, merge into an older list, show the panel
// with this game's rows in yellow, and go on when the file cannot be
// written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e.h"

namespace {

namespace fs = std::filesystem;

const std::string kDate = " 5 JUN 1990";
const std::string kClock = "--clock=1990-06-05T14:00:00";

// Whether any pixel of the panel row of place i, between x1 and x2, is
// yellow.
bool YellowRow(const e2e::Shot& shot, int place, int x1, int x2) {
  const int top = 94 + 50 + 10 * place;
  for (int y = top; y < top + 8; ++y) {
    for (int x = x1; x <= x2; ++x) {
      if (shot.At(x, y) == 14) return true;
    }
  }
  return false;
}

// The second player's orders: column by column, from the right or the left.
e2e::Cell RightColumnFirst(int k) { return {5 - k / 5, k % 5 + 1}; }
e2e::Cell LeftColumnFirst(int k) { return {k / 5 + 1, k % 5 + 1}; }

// One whole keyboard game with these names, a shot of the high-score panel
// under "Play again ?", and No.
std::string GameScript(const std::string& name1, const std::string& name2, e2e::Order second) {
  std::string script = "type " + name1 + "\nkey Enter\ntype " + name2 + "\nkey Enter\n";
  script += e2e::PlaceAllByKeys(e2e::RowByRow, second);
  script += "key Space\n";  // ends the end notice
  for (int i = 0; i < 8; ++i) script += "wait 1\n";  // run on to the question
  return script + "shot panel\nkey n\n";
}

e2e::RunResult PlayGame(const std::string& dir, const std::string& name1, const std::string& name2) {
  return e2e::RunGame(dir, {"--no-mouse", kClock}, GameScript(name1, name2, RightColumnFirst));
}

std::vector<std::string> FileLines(const std::string& content) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < content.size()) {
    const std::size_t end = content.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(content.substr(at) + "<no line end>");
      break;
    }
    lines.push_back(content.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

std::string Entry(int score, const std::string& date, const std::string& name) {
  return std::to_string(score) + " " + date + " " + name;
}

// A used line of this run's date: its score and name.
bool ParseEntry(const std::string& line, int& score, std::string& name) {
  const std::size_t space = line.find(' ');
  if (space == 0 || space == std::string::npos) return false;
  for (std::size_t i = 0; i < space; ++i) {
    if (line[i] < '0' || line[i] > '9') return false;
  }
  if (line.compare(space, kDate.size() + 2, " " + kDate + " ") != 0) return false;
  score = std::stoi(line.substr(0, space));
  name = line.substr(space + kDate.size() + 2);
  return true;
}

struct Totals {
  int first = -1, second = -1;
};

// The totals of the game played by PlayGame with these names, from the file
// of a first game in an empty folder.
Totals LearnTotals(const std::string& name1, const std::string& name2) {
  const std::string dir = e2e::MakeGameDirWithPoints("hs-learn");
  const e2e::RunResult run = PlayGame(dir, name1, name2);
  EXPECT_EQ(run.exitCode, 0) << run.err << run.log;
  const std::vector<std::string> lines = FileLines(e2e::ReadFile(dir + "/quintgr.hi"));
  Totals t;
  for (std::size_t k = 0; k < 2 && k < lines.size(); ++k) {
    int score = 0;
    std::string name;
    if (ParseEntry(lines[k], score, name)) (name == name1 ? t.first : t.second) = score;
  }
  return t;
}

TEST(HighScoresE2e, TheFirstGameWritesTheFileAndShowsThePanel) {
  const std::string dir = e2e::MakeGameDirWithPoints("hs-first");
  const e2e::RunResult run = PlayGame(dir, "Ann", "Bob");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.log;
  const std::vector<std::string> lines = FileLines(e2e::ReadFile(dir + "/quintgr.hi"));
  ASSERT_EQ(lines.size(), 10u);
  int score1 = 0, score2 = 0;
  std::string name1, name2;
  ASSERT_TRUE(ParseEntry(lines[0], score1, name1)) << lines[0];
  ASSERT_TRUE(ParseEntry(lines[1], score2, name2)) << lines[1];
  EXPECT_TRUE((name1 == "Ann" && name2 == "Bob") || (name1 == "Bob" && name2 == "Ann")) << name1 << ", " << name2;
  // No file before: player 1 first only with the strictly greater total.
  if (name1 == "Ann") {
    EXPECT_GT(score1, score2);
  } else {
    EXPECT_GE(score1, score2);
  }
  for (std::size_t k = 2; k < 10; ++k) EXPECT_EQ(lines[k], "0");

  // L = 3: panel (205,94)-(433,261), this game's two rows in yellow.
  const e2e::Shot panel = e2e::LoadShot(dir + "/panel.png");
  ASSERT_EQ(panel.error, "");
  EXPECT_EQ(panel.At(205, 94), 3);
  EXPECT_EQ(panel.At(433, 261), 3);
  EXPECT_NE(panel.At(204, 94), 3);
  EXPECT_NE(panel.At(434, 261), 3);
  EXPECT_TRUE(YellowRow(panel, 1, 205, 433));
  EXPECT_TRUE(YellowRow(panel, 2, 205, 433));
  EXPECT_FALSE(YellowRow(panel, 3, 205, 433));
  EXPECT_EQ(panel.At(270, 334), 10) << "the question stands below the panel";
}

TEST(HighScoresE2e, AnOlderListIsMergedAndLongNamesAreKeptWhole) {
  // A 70-character name with spaces: whole in the file, cut on the panel.
  std::string longName = "Ann Marie";
  while (longName.size() < 70) longName += " of the Long Name";
  longName.resize(70);
  const Totals t = LearnTotals(longName, "Bob");
  ASSERT_GT(t.first, 0);
  ASSERT_GT(t.second, 0);

  // Place 1 stays above; place 2 is an identical result of the same day,
  // which stays above the new one and is yellow too; the negative score at
  // place 10 is out of reach of the shift and is written back as it was.
  const std::string dir = e2e::MakeGameDirWithPoints("hs-merge");
  std::string old = Entry(999, " 1 JAN 1990", "Zed") + "\r\n" + Entry(t.first, kDate, longName) + "\r\n";
  for (int k = 3; k <= 9; ++k) old += "0\r\n";
  old += "-7\r\n";
  e2e::WriteFile(dir + "/quintgr.hi", old);
  const e2e::RunResult run = PlayGame(dir, longName, "Bob");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.log;

  std::vector<std::string> want = {Entry(999, " 1 JAN 1990", "Zed")};
  const std::string twin = Entry(t.first, kDate, longName);
  if (t.second > t.first) {
    want.insert(want.end(), {Entry(t.second, kDate, "Bob"), twin, twin});
  } else {
    want.insert(want.end(), {twin, twin, Entry(t.second, kDate, "Bob")});
  }
  while (want.size() < 9) want.push_back("0");
  want.push_back("-7");
  EXPECT_EQ(FileLines(e2e::ReadFile(dir + "/quintgr.hi")), want);

  const e2e::Shot panel = e2e::LoadShot(dir + "/panel.png");
  ASSERT_EQ(panel.error, "");
  EXPECT_EQ(panel.At(1, 94), 3) << "the panel is as wide as the screen allows";
  EXPECT_EQ(panel.At(637, 261), 3);
  EXPECT_NE(panel.At(0, 94), 3);
  EXPECT_NE(panel.At(638, 261), 3);
  EXPECT_FALSE(YellowRow(panel, 1, 1, 637));
  EXPECT_TRUE(YellowRow(panel, 2, 1, 637));
  EXPECT_TRUE(YellowRow(panel, 3, 1, 637));
  EXPECT_TRUE(YellowRow(panel, 4, 1, 637));
  EXPECT_FALSE(YellowRow(panel, 5, 1, 637));
}

TEST(HighScoresE2e, ADirectoryOfThatNameIsLeftAndTheGameGoesOn) {
  const std::string dir = e2e::MakeGameDirWithPoints("hs-directory");
  fs::create_directory(dir + "/quintgr.hi");
  e2e::WriteFile(dir + "/quintgr.hi/keep", "kept");
  const e2e::RunResult run = PlayGame(dir, "Ann", "Bob");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.log;
  EXPECT_TRUE(run.log.ends_with("mode text\nexit 0\n")) << run.log;
  EXPECT_TRUE(fs::is_directory(dir + "/quintgr.hi"));
  EXPECT_EQ(e2e::ReadFile(dir + "/quintgr.hi/keep"), "kept");
  for (const auto& e : fs::directory_iterator(dir)) {
    EXPECT_EQ(e.path().filename().string().rfind("quintgr.hi.", 0), std::string::npos) << e.path();
  }
  const e2e::Shot panel = e2e::LoadShot(dir + "/panel.png");
  ASSERT_EQ(panel.error, "");
  EXPECT_TRUE(YellowRow(panel, 1, 205, 433));
  EXPECT_TRUE(YellowRow(panel, 2, 205, 433));
}

TEST(HighScoresE2e, AnUnwritableFolderKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root; the write-failure hook covers this";
  const std::string dir = e2e::MakeGameDirWithPoints("hs-readonly");
  const std::string old = Entry(999, " 1 JAN 1990", "Zed") + "\r\n" + "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";
  e2e::WriteFile(dir + "/quintgr.hi", old);
  // The screen files go elsewhere; the runner's output files exist before the
  // folder is closed.
  const std::string shots = e2e::MakeTempDir("hs-readonly-shots");
  e2e::WriteFile(dir + "/.stdout", "");
  e2e::WriteFile(dir + "/.stderr", "");
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  e2e::WriteFile(shots + "/script.txt", GameScript("Ann", "Bob", LeftColumnFirst));
  const e2e::RunResult run = e2e::RunCommand(
      dir, {e2e::QuintgrPath(), "--headless", "--script=" + shots + "/script.txt", "--dump=" + shots, "--no-mouse", kClock});
  fs::permissions(dir, fs::perms::owner_all);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(e2e::ReadFile(dir + "/quintgr.hi"), old);
  const e2e::Shot panel = e2e::LoadShot(shots + "/panel.png");
  ASSERT_EQ(panel.error, "");
  EXPECT_FALSE(YellowRow(panel, 1, 205, 433));
  EXPECT_TRUE(YellowRow(panel, 2, 205, 433)) << "the merged list is shown all the same";
}

// A rewrite that was cut short (a crash, a kill, a full disk) left its
// temporary file, quintgr.hi and a dot and six letters or digits. The next
// rewrite removes such leftovers, and nothing else: not a fresh one (another
// game may be writing it right now), not one of another user, not a
// directory or a link of that name, and no name that only looks like it.
TEST(HighScoresE2e, TheNextRewriteRemovesLeftTemporaryFilesAndNothingElse) {
  const std::string dir = e2e::MakeGameDirWithPoints("hs-leftovers");
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
  auto make = [&dir](const std::string& name, fs::file_time_type when) {
    e2e::WriteFile(dir + "/" + name, "half a list of " + name);
    fs::last_write_time(dir + "/" + name, when);
  };
  const std::vector<std::string> leftovers = {"quintgr.hi.Ab12Cd", "quintgr.hi.zzzzzz", "quintgr.hi.000000"};
  for (const std::string& name : leftovers) make(name, old);
  // clang-format off
  const std::vector<std::string> nearMisses = {
      "quintgr.hi.Ab12C",   "quintgr.hi.Ab12Cde", "quintgr.hi.Ab12Cd.bak", "quintgr.hi.XXXXXX~",
      "quintgr.hi.Ab-2Cd",  "quintgr.hi.Ab 2Cd",  "quintgr.hi.\xC3\xA9\xC3\xA9\xC3\xA9",
      "quintgr.hi_Ab12Cd",  "quintgr.hiAb12Cd",   "quintgr.hi.",
      "Quintgr.hi.Ab12Cd",  "xquintgr.hi.Ab12Cd", "quintgr.ini.Ab12C"};
  // clang-format on
  for (const std::string& name : nearMisses) make(name, old);
  make("quintgr.hi.Fresh1", fs::file_time_type::clock::now());
  fs::create_directory(dir + "/quintgr.hi.Dir123");
  e2e::WriteFile(dir + "/quintgr.hi.Dir123/inside", "kept");
  fs::last_write_time(dir + "/quintgr.hi.Dir123", old);
  make("target.txt", old);
  fs::create_symlink("target.txt", dir + "/quintgr.hi.Link12");
  std::vector<std::string> kept = nearMisses;
  kept.insert(kept.end(), {"quintgr.hi.Fresh1", "quintgr.hi.Dir123", "quintgr.hi.Link12", "target.txt"});
  if (::geteuid() == 0) {
    make("quintgr.hi.Other1", old);
    ASSERT_EQ(::chown((dir + "/quintgr.hi.Other1").c_str(), 65534, 65534), 0);
    kept.push_back("quintgr.hi.Other1");
  }

  const e2e::RunResult run = PlayGame(dir, "Ann", "Bob");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.log;
  EXPECT_EQ(FileLines(e2e::ReadFile(dir + "/quintgr.hi")).size(), 10u);
  for (const std::string& name : leftovers) EXPECT_FALSE(fs::exists(dir + "/" + name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(fs::symlink_status(dir + "/" + name))) << name;
  EXPECT_EQ(e2e::ReadFile(dir + "/quintgr.hi.Ab12C"), "half a list of quintgr.hi.Ab12C");
  EXPECT_EQ(e2e::ReadFile(dir + "/quintgr.hi.Dir123/inside"), "kept");
  EXPECT_EQ(e2e::ReadFile(dir + "/quintgr.hi.Link12"), "half a list of target.txt");
  // No other file of that kind is beside the list: the rewrite's own
  // temporary file is gone too.
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("quintgr.hi.")) {
      EXPECT_NE(std::find(kept.begin(), kept.end(), name), kept.end()) << name;
    }
  }
}

}  // namespace

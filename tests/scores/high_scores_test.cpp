// SPDX-License-Identifier: MIT
// The high-score file: the date text, reading ten places from well-formed
// and damaged files, the merge rule, writing that never loses the previous
// list, and the whole update after a game in a folder of its own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e.h"
#include "fixtures.h"
#include "game/board.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "scores/high_scores.h"
#include "screens/text_screens.h"

namespace {

namespace fs = std::filesystem;
using namespace quintgr;

const std::string kDate = " 5 JUN 1990";

std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

std::string EmptyLines(int n) { return Lines(std::vector<std::string>(static_cast<std::size_t>(n), "0")); }

// Each test runs in a fresh folder of its own, which is the current folder.
class HighScores : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(QG_BINARY_DIR) / "unit-runs" / (std::string("hs-") + info->name() + "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    oldCwd_ = fs::current_path();
    fs::current_path(dir_);
    testing_support::InstallGraphicsBackend();
    DateText = kDate;
    HighScoreWriteFailAfter = -1;
  }
  void TearDown() override {
    HighScoreWriteFailAfter = -1;
    fs::current_path(oldCwd_);
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  void Players(int total1, const std::string& name1, int total2, const std::string& name2) {
    Scores[0].Total = static_cast<std::int16_t>(total1);
    Scores[1].Total = static_cast<std::int16_t>(total2);
    PlayerName[0] = name1;
    PlayerName[1] = name2;
  }

  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    return names;
  }

  fs::path dir_, oldCwd_;
};

HighScoreList ListOf(const std::vector<HighScoreEntry>& entries) {
  HighScoreList list{};
  for (std::size_t k = 0; k < entries.size(); ++k) list[k + 1] = entries[k];
  return list;
}

// A full list whose scores run 70, 65, ..., 25.
HighScoreList FullList() {
  HighScoreList list{};
  for (std::size_t k = 1; k <= 10; ++k) {
    list[k] = {static_cast<std::int16_t>(75 - 5 * static_cast<int>(k)), " 1 MAY 1990", std::string("P") + std::to_string(k)};
  }
  return list;
}

TEST(DateText, DayMonthAndYearInElevenCharacters) {
  EXPECT_EQ(FormatDateText(1990, 6, 5), " 5 JUN 1990");
  EXPECT_EQ(FormatDateText(2024, 12, 31), "31 DEC 2024");
  EXPECT_EQ(FormatDateText(1990, 1, 10), "10 JAN 1990");
  testing_support::FakeBackend& backend = testing_support::InstallBackend();
  backend.start = platform::DateTime{2001, 9, 9, 1, 46, 40, 0, 0};
  MakeDateText();
  EXPECT_EQ(DateText, " 9 SEP 2001");
}

TEST_F(HighScores, WrittenListsReadBackWhole) {
  const std::string longName(255, 'n');
  const HighScoreList list = ListOf({{350, kDate, "Ann Marie de la Fontaine"},
                                     {40, "31 DEC 1999", longName},
                                     {7, kDate, " x "},
                                     {-5, "", ""}});
  ASSERT_TRUE(WriteHighScoreList("quintgr.hi", list));
  EXPECT_EQ(e2e::ReadFile("quintgr.hi"),
            Lines({"350  5 JUN 1990 Ann Marie de la Fontaine", "40 31 DEC 1999 " + longName, "7  5 JUN 1990  x ", "-5"}) +
                EmptyLines(6));
  const HighScoreList back = ReadHighScoreList("quintgr.hi");
  for (std::size_t k = 1; k <= 10; ++k) {
    EXPECT_EQ(back[k].Score, list[k].Score) << k;
    EXPECT_EQ(back[k].Date, list[k].Date) << k;
    EXPECT_EQ(back[k].Name, list[k].Name) << k;
  }
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"quintgr.hi"}) << "no temporary file is left";
}

TEST_F(HighScores, DamagedFilesGiveSaneLists) {
  const std::string date = kDate;
  const struct {
    const char* what;
    std::string content;
    std::vector<HighScoreEntry> want;  // the first places; the rest empty
  } cases[] = {
      {"empty file", "", {}},
      {"blank lines do not count", "\r\n\r\n  \r\n30 " + date + " Ann\r\n", {{30, date, "Ann"}}},
      {"junk score", "\x01\x02garbage\xff rest\r\n40 " + date + " Bob\r\n", {{0, "", ""}, {40, date, "Bob"}}},
      {"negative score, rest ignored", "-5 whatever it says\r\n30 " + date + " Ann\r\n",
       {{-5, "", ""}, {30, date, "Ann"}}},
      {"too big for 16 bits", "32768 " + date + " Ann\r\n32767 " + date + " Bob\r\n-32768\r\n",
       {{0, "", ""}, {32767, date, "Bob"}, {-32768, "", ""}}},
      {"huge", "99999999999999999999 Ann\r\n12 " + date + " Bob\r\n", {{0, "", ""}, {12, date, "Bob"}}},
      {"line ends after the score", "30\r\n40 " + date + " Bob\r\n", {{30, "", ""}, {40, date, "Bob"}}},
      {"short date", "30 5 JUN\r\n20 " + date + " Bob\r\n", {{30, "5 JUN", ""}, {20, date, "Bob"}}},
      {"other separators", "30\t" + date + "_Ann\r\n", {{30, date, "Ann"}}},
      {"very long line", "30 " + date + " " + std::string(5000, 'x') + "\r\n20 " + date + " Bob\r\n",
       {{30, date, std::string(255, 'x')}, {20, date, "Bob"}}},
      {"no line end at all", "30 " + date + " Ann", {{30, date, "Ann"}}},
      {"byte 26 ends the text", "30 " + date + " Ann\r\n\x1a" "20 " + date + " Bob\r\n", {{30, date, "Ann"}}},
      {"lines after the tenth", EmptyLines(10) + "50 " + date + " Late\r\n", {}},
  };
  for (const auto& c : cases) {
    e2e::WriteFile("quintgr.hi", c.content);
    bool opened = false;
    const HighScoreList list = ReadHighScoreList("quintgr.hi", &opened);
    EXPECT_TRUE(opened) << c.what;
    for (std::size_t k = 1; k <= 10; ++k) {
      const HighScoreEntry want = k <= c.want.size() ? c.want[k - 1] : HighScoreEntry{};
      EXPECT_EQ(list[k].Score, want.Score) << c.what << ", place " << k;
      EXPECT_EQ(list[k].Date, want.Date) << c.what << ", place " << k;
      EXPECT_EQ(list[k].Name, want.Name) << c.what << ", place " << k;
    }
  }
}

TEST_F(HighScores, AShortDateIsWrittenInItsFullFieldSoTheNameStays) {
  e2e::WriteFile("quintgr.hi", "30 5 JUN\r\n");
  HighScoreList list = ReadHighScoreList("quintgr.hi");
  ASSERT_TRUE(WriteHighScoreList("quintgr.hi", list));
  for (int round = 0; round < 3; ++round) {
    list = ReadHighScoreList("quintgr.hi");
    ASSERT_TRUE(WriteHighScoreList("quintgr.hi", list));
  }
  EXPECT_EQ(list[1].Date, "5 JUN      ");
  EXPECT_EQ(list[1].Name, "");
  EXPECT_EQ(e2e::ReadFile("quintgr.hi"), Lines({"30 5 JUN       "}) + EmptyLines(9));
}

TEST_F(HighScores, WhatCannotBeOpenedReadsAsEmpty) {
  fs::create_directory("quintgr.hi");
  bool opened = true;
  HighScoreList list = ReadHighScoreList("quintgr.hi", &opened);
  EXPECT_FALSE(opened);
  for (std::size_t k = 1; k <= 10; ++k) EXPECT_EQ(list[k].Score, 0);
  list[1] = {40, kDate, "Ann"};
  EXPECT_FALSE(WriteHighScoreList("quintgr.hi", list));
  EXPECT_TRUE(fs::is_directory("quintgr.hi"));
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"quintgr.hi"});

  ReadHighScoreList("no such file", &opened);
  EXPECT_FALSE(opened);
}

TEST(HighScoreMerge, PlacesAndTies) {
  HighScoreList list = FullList();
  MergeHighScore(list, 25, kDate, "Ann");
  EXPECT_EQ(list[10].Name, "P10") << "25 does not beat place 10";

  MergeHighScore(list, 26, kDate, "Ann");
  EXPECT_EQ(list[10].Score, 26);
  EXPECT_EQ(list[10].Name, "Ann");
  EXPECT_EQ(list[9].Name, "P9");

  list = FullList();
  MergeHighScore(list, 71, kDate, "Top");
  EXPECT_EQ(list[1].Name, "Top");
  for (std::size_t k = 2; k <= 10; ++k) EXPECT_EQ(list[k].Name, std::string("P") + std::to_string(k - 1));

  // Both players equal to an existing score: existing, player 1, player 2.
  list = FullList();
  MergeHighScore(list, 60, kDate, "Ann");
  MergeHighScore(list, 60, kDate, "Bob");
  EXPECT_EQ(list[3].Name, "P3");
  EXPECT_EQ(list[4].Name, "Ann");
  EXPECT_EQ(list[5].Name, "Bob");
  EXPECT_EQ(list[6].Name, "P4");
  EXPECT_EQ(list[10].Name, "P8");

  // A total of 0 never enters a list the program wrote.
  list = ListOf({{30, kDate, "Old"}});
  MergeHighScore(list, 0, kDate, "Zero");
  for (std::size_t k = 2; k <= 10; ++k) EXPECT_EQ(list[k].Score, 0);
  MergeHighScore(list, 5, kDate, "Five");
  EXPECT_EQ(list[2].Name, "Five");
}

TEST_F(HighScores, NoFileMakesTheListFromThisGame) {
  const struct {
    int total1, total2;
    std::string file;
  } cases[] = {
      {40, 40, Lines({"40 " + kDate + " Bob", "40 " + kDate + " Ann"}) + EmptyLines(8)},
      {41, 40, Lines({"41 " + kDate + " Ann", "40 " + kDate + " Bob"}) + EmptyLines(8)},
      {12, 0, Lines({"12 " + kDate + " Ann", "0"}) + EmptyLines(8)},
      {0, 0, EmptyLines(10)},
  };
  for (const auto& c : cases) {
    fs::remove("quintgr.hi");
    Players(c.total1, "Ann", c.total2, "Bob");
    UpdateHighScores();
    EXPECT_EQ(e2e::ReadFile("quintgr.hi"), c.file) << c.total1 << " " << c.total2;
  }
}

TEST_F(HighScores, AFileIsMergedPlayerOneFirst) {
  e2e::WriteFile("quintgr.hi", "");
  Players(40, "Ann", 40, "Bob");
  UpdateHighScores();
  EXPECT_EQ(e2e::ReadFile("quintgr.hi"), Lines({"40 " + kDate + " Ann", "40 " + kDate + " Bob"}) + EmptyLines(8));

  Players(50, "Cid", 10, "Dee");
  UpdateHighScores();
  EXPECT_EQ(e2e::ReadFile("quintgr.hi"),
            Lines({"50 " + kDate + " Cid", "40 " + kDate + " Ann", "40 " + kDate + " Bob", "10 " + kDate + " Dee"}) +
                EmptyLines(6));
}

TEST_F(HighScores, AFailedWriteLeavesThePreviousFileByteForByte) {
  const std::string previous = Lines({"70 1 MAY 1990 Old", "60 1 MAY 1990 Older"}) + "junk\x1a kept\r\n";
  e2e::WriteFile("quintgr.hi", previous);
  const HighScoreList list = ListOf({{80, kDate, "New"}, {70, " 1 MAY 1990", "Old"}});
  for (long failAfter : {0L, 1L, 20L, 63L}) {  // 63: all but the last of its 64 bytes
    HighScoreWriteFailAfter = failAfter;
    EXPECT_FALSE(WriteHighScoreList("quintgr.hi", list)) << failAfter;
    EXPECT_EQ(e2e::ReadFile("quintgr.hi"), previous) << failAfter;
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"quintgr.hi"}) << failAfter;
  }
  // The hook only fails writes that go past it.
  HighScoreWriteFailAfter = 100000;
  EXPECT_TRUE(WriteHighScoreList("quintgr.hi", list));

  // With no previous file, nothing at all is left behind.
  fs::remove("quintgr.hi");
  HighScoreWriteFailAfter = 5;
  EXPECT_FALSE(WriteHighScoreList("quintgr.hi", list));
  EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(HighScores, AFailedWriteAfterAGameStillShowsTheMergedList) {
  const std::string previous = Lines({"70 1 MAY 1990 Old"}) + EmptyLines(9);
  e2e::WriteFile("quintgr.hi", previous);
  Players(80, "Ann", 20, "Bob");
  HighScoreWriteFailAfter = 10;
  UpdateHighScores();
  EXPECT_EQ(e2e::ReadFile("quintgr.hi"), previous);
  // The panel is up, with this game's rows in yellow.
  const auto& page = platform::TheMachine().gfx.pages[0];
  EXPECT_EQ(page[static_cast<std::size_t>(94 * 640 + 319)], 3);
  EXPECT_NE(std::count(page.begin(), page.end(), 14), 0);
}

TEST_F(HighScores, SomethingThatIsNotAFileIsKept) {
  fs::create_directory("quintgr.hi");
  e2e::WriteFile("quintgr.hi/inside", "x");
  Players(40, "Ann", 30, "Bob");
  UpdateHighScores();
  EXPECT_TRUE(fs::is_directory("quintgr.hi"));
  EXPECT_EQ(e2e::ReadFile("quintgr.hi/inside"), "x");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"quintgr.hi"});
}

TEST_F(HighScores, ThroughALinkTheListGoesWhereItPoints) {
  const std::string list = Lines({"40 " + kDate + " Ann", "30 " + kDate + " Bob"}) + EmptyLines(8);
  fs::create_directory("sub");
  struct Case {
    std::vector<std::pair<std::string, std::string>> links;  // name, target
    std::string landsIn;
  } cases[] = {
      {{{"quintgr.hi", "real.hi"}}, "real.hi"},                            // an existing file
      {{{"quintgr.hi", "new.hi"}}, "new.hi"},                              // nothing there yet
      {{{"quintgr.hi", "sub/new.hi"}}, "sub/new.hi"},                      // in another folder
      {{{"quintgr.hi", "sub/link"}, {"sub/link", "deeper.hi"}}, "sub/deeper.hi"},  // relative to its own folder
      {{{"quintgr.hi", (dir_ / "abs.hi").string()}}, "abs.hi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.landsIn);
    for (const auto& [name, to] : c.links) fs::create_symlink(to, name);
    if (c.landsIn == "real.hi") e2e::WriteFile("real.hi", "");
    Players(40, "Ann", 30, "Bob");
    UpdateHighScores();
    for (const auto& [name, to] : c.links) EXPECT_TRUE(fs::is_symlink(name)) << name << " is still a link";
    EXPECT_EQ(e2e::ReadFile(c.landsIn), list);
    for (const auto& [name, to] : c.links) fs::remove(name);
    fs::remove(c.landsIn);
  }

  // A loop of links: nothing is written and the links stay.
  fs::create_symlink("b.hi", "quintgr.hi");
  fs::create_symlink("quintgr.hi", "b.hi");
  UpdateHighScores();
  EXPECT_TRUE(fs::is_symlink("quintgr.hi"));
  EXPECT_TRUE(fs::is_symlink("b.hi"));
}

TEST_F(HighScores, PermissionsAreRespected) {
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  const std::string previous = Lines({"70 1 MAY 1990 Old"}) + EmptyLines(9);
  Players(80, "Ann", 20, "Bob");

  // A file that cannot be read is not overwritten with a list lacking it.
  e2e::WriteFile("quintgr.hi", previous);
  fs::permissions("quintgr.hi", fs::perms::owner_write);
  UpdateHighScores();
  fs::permissions("quintgr.hi", fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(e2e::ReadFile("quintgr.hi"), previous);

  // A read-only file stays as it is.
  fs::permissions("quintgr.hi", fs::perms::owner_read);
  UpdateHighScores();
  EXPECT_EQ(e2e::ReadFile("quintgr.hi"), previous);
  fs::permissions("quintgr.hi", fs::perms::owner_read | fs::perms::owner_write);

  // A folder that cannot be written to: the game goes on, the file stays.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  UpdateHighScores();
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_EQ(e2e::ReadFile("quintgr.hi"), previous);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"quintgr.hi"});

  // A file the program may write keeps its permissions.
  fs::permissions("quintgr.hi", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  UpdateHighScores();
  EXPECT_NE(e2e::ReadFile("quintgr.hi"), previous);
  EXPECT_EQ(fs::status("quintgr.hi").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

}  // namespace

// SPDX-License-Identifier: MIT
// Where an installed game keeps its files: the user's data folder by the XDG
// rules, and the high-score rewrite when that folder cannot be had (no home,
// or something in the way), which must write nothing anywhere else.
#include "app/file_places.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e.h"
#include "fixtures.h"
#include "game/board.h"
#include "platform/graph.h"
#include "scores/high_scores.h"
#include "screens/text_screens.h"

namespace {

namespace fs = std::filesystem;
using namespace quintgr;

TEST(FilePlaces, TheUsersDataFolderFollowsTheXdgRules) {
  const struct {
    const char* xdg;  // nullptr: unset
    const char* home;
    std::string folder;
  } cases[] = {
      {"/data", "/home/ann", "/data/quintgr"},
      {"/data/", "/home/ann", "/data/quintgr"},
      {"/data/../other", "/home/ann", "/other/quintgr"},
      {nullptr, "/home/ann", "/home/ann/.local/share/quintgr"},
      {"", "/home/ann", "/home/ann/.local/share/quintgr"},
      {"data", "/home/ann", "/home/ann/.local/share/quintgr"},  // relative: ignored
      {"./data", "/home/ann/", "/home/ann/.local/share/quintgr"},
      {nullptr, "home/ann", ""},  // no absolute home: no folder, never the current one
      {"", "", ""},
      {nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UserDataFolderFrom(c.xdg, c.home), c.folder)
        << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

// Each test runs in a fresh current folder of its own.
class HighScorePlace : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(QG_BINARY_DIR) / "unit-runs" /
           (std::string("place-") + info->name() + "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    oldCwd_ = fs::current_path();
    fs::current_path(dir_);
    testing_support::InstallGraphicsBackend();
    DateText = " 5 JUN 1990";
    Scores[0].Total = 40;
    Scores[1].Total = 30;
    PlayerName[0] = "Ann";
    PlayerName[1] = "Bob";
  }
  void TearDown() override {
    HighScoreFileName = "quintgr.hi";
    HighScoreFolder.clear();
    fs::current_path(oldCwd_);
    fs::remove_all(dir_);
  }

  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    return names;
  }

  fs::path dir_, oldCwd_;
};

TEST_F(HighScorePlace, WithoutAUserFolderTheListIsShownAndNothingWritten) {
  HighScoreFileName.clear();
  HighScoreFolder.clear();
  UpdateHighScores();
  EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(HighScorePlace, AFileInTheWayOfTheFolderKeepsTheGameGoing) {
  e2e::WriteFile("blocker", "mine");
  HighScoreFolder = (dir_ / "blocker" / "quintgr").string();
  HighScoreFileName = HighScoreFolder + "/quintgr.hi";
  UpdateHighScores();
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"blocker"});
  EXPECT_EQ(e2e::ReadFile("blocker"), "mine");
}

TEST_F(HighScorePlace, AFolderMadeEarlierIsUsedAsItIs) {
  fs::create_directory("mine");
  fs::permissions("mine", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  HighScoreFolder = (dir_ / "mine").string();
  HighScoreFileName = HighScoreFolder + "/quintgr.hi";
  UpdateHighScores();
  EXPECT_TRUE(e2e::FileExists("mine/quintgr.hi"));
  EXPECT_EQ(fs::status("mine").permissions(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec)
      << "an existing folder's permissions are the user's choice";
}

}  // namespace

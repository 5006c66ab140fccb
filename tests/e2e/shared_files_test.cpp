// SPDX-License-Identifier: MIT
// The files games share, in the real program, headless: many games ending
// at once in one folder keep every result that belongs in the best ten and
// every game in the history; a lock held from outside is waited for, and
// when it is held too long the file stays whole and one warning says so; a
// game run as root keeps the player's files theirs, and a game that cannot
// keep a file's owner keeps the old file and says why.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "e2e.h"

namespace {

namespace fs = std::filesystem;

e2e::Cell ColumnByColumn(int k) { return {k / 5 + 1, k % 5 + 1}; }

// A whole keyboard game of these two, answering "Play again ?" No.
std::string GameScript(const std::string& name1, const std::string& name2) {
  return "type " + name1 + "\nkey Enter\ntype " + name2 + "\nkey Enter\n" +
         e2e::PlaceAllByKeys(e2e::RowByRow, ColumnByColumn) + "key Down\nkey n\n";
}

// Plays one game in dir (a game folder, so the high scores are dir's
// quintgr.hi), its own script and output in dir/tag, the history in dir.
// Without a script file there, the script is read from the named pipe
// dir/tag/script.txt.
e2e::RunResult PlayIn(const std::string& dir, const std::string& tag, const std::string& name1,
                      const std::string& name2, int deal, const std::vector<std::string>& prefix = {},
                      bool history = true) {
  const std::string own = dir + "/" + tag;
  fs::create_directories(own);
  fs::permissions(own, fs::perms::all);
  if (!fs::exists(own + "/script.txt")) e2e::WriteFile(own + "/script.txt", GameScript(name1, name2));
  std::vector<std::string> argv = prefix;
  for (const std::string& a :
       {e2e::QuintgrPath(), std::string("--headless"), "--script=" + own + "/script.txt", "--dump=" + own,
        std::string("--no-mouse"), "--deal=" + std::to_string(deal),
        history ? "--history=" + dir + "/quintgr.games" : std::string("--no-history")}) {
    argv.push_back(a);
  }
  return e2e::RunCommand(dir, argv, {}, own);
}

struct Result {
  std::string name;
  int total;
  bool operator==(const Result&) const = default;
};

// The games of the history, as --games lists them: each player's name and total.
std::vector<std::pair<Result, Result>> HistoryGames(const std::string& dir) {
  const e2e::RunResult r = e2e::RunCommand(dir, {e2e::QuintgrPath(), "--games=1000", "--history=" + dir + "/quintgr.games"},
                                           {}, e2e::MakeTempDir("shared-games"));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::pair<Result, Result>> games;
  for (const std::string& line : e2e::SplitLines(r.out)) {
    std::vector<std::string> f;
    std::size_t at = 0;
    for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1) f.push_back(line.substr(at, tab - at));
    f.push_back(line.substr(at));
    if (f.size() < 6) {
      ADD_FAILURE() << "a --games line: " << line;
      continue;
    }
    games.push_back({{f[2], std::stoi(f[3])}, {f[4], std::stoi(f[5])}});
  }
  return games;
}

// The used places of a high-score file.
std::vector<Result> HighScores(const std::string& path) {
  std::vector<Result> places;
  const std::string text = e2e::ReadFile(path);
  for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
    const std::string line = text.substr(at, end - at);
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) continue;  // an empty place, "0"
    places.push_back({line.substr(space + 13), std::stoi(line.substr(0, space))});
  }
  return places;
}

// A game folder any user may work in (for the tests that change users).
std::string OpenGameDir(const std::string& tag) {
  const std::string dir = e2e::MakeGameDirWithPoints(tag);
  fs::permissions(dir, fs::perms::all);
  for (const char* file : {"cards.tpg", "quintgr.ini"}) {
    fs::permissions(dir + "/" + file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
  return dir;
}

bool NobodyCanReach(const std::string& dir) {
  for (fs::path p = fs::path(dir).parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) return false;
  }
  return true;
}

constexpr uid_t kNobody = 65534;

}  // namespace

// Twenty games in one folder ending at once, in rounds, each round in a new
// folder (no list yet: the first games to end all find none). The history's
// lock lines the games up before they reach the high scores, so every other
// round keeps no history, and its games reach them all at once.
TEST(SharedFiles, TwentyGamesEndingAtOnceKeepEveryResultAndEveryGame) {
  constexpr int kGames = 20;
  constexpr int kRounds = 4;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const bool withHistory = round % 2 == 0;
    const std::string dir = e2e::MakeGameDirWithPoints("shared-twenty");
    const auto tag = [](int g) { return std::to_string(100 + g).substr(1); };
    // Each game reads its script from a pipe, and the pipes are written all
    // at once, so the games start, and end, as much at the same time as can be.
    std::vector<e2e::RunResult> runs(kGames);
    std::vector<std::thread> players;
    for (int g = 0; g < kGames; ++g) {
      fs::create_directories(dir + "/game" + tag(g));
      ASSERT_EQ(::mkfifo((dir + "/game" + tag(g) + "/script.txt").c_str(), 0600), 0);
      players.emplace_back([&, g] {
        runs[static_cast<std::size_t>(g)] =
            PlayIn(dir, "game" + tag(g), "", "", 1000 + round * kGames + g, {}, withHistory);
      });
    }
    // Each pipe is opened as soon as its game has opened its end (a game
    // waits a few seconds for its writer), in whatever order they start.
    std::vector<int> pipes(kGames, -1);
    for (int tries = 0, open = 0; open < kGames && tries < 10000; ++tries) {
      for (int g = 0; g < kGames; ++g) {
        if (pipes[static_cast<std::size_t>(g)] >= 0) continue;
        const int fd = ::open((dir + "/game" + tag(g) + "/script.txt").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ++open;
        pipes[static_cast<std::size_t>(g)] = fd;
      }
      if (open < kGames) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int g = 0; g < kGames; ++g) EXPECT_GE(pipes[static_cast<std::size_t>(g)], 0) << "game " << g << " did not open its script";
    for (int g = 0; g < kGames; ++g) {
      const std::string script = GameScript("Ann" + tag(g), "Bob" + tag(g));
      const int fd = pipes[static_cast<std::size_t>(g)];
      if (fd < 0) continue;
      ::fcntl(fd, F_SETFL, 0);  // it may take more than the pipe holds at once
      EXPECT_EQ(::write(fd, script.data(), script.size()), static_cast<ssize_t>(script.size()));
    }
    for (int fd : pipes) ::close(fd);
    for (std::thread& t : players) t.join();
    for (const e2e::RunResult& r : runs) {
      EXPECT_EQ(r.exitCode, 0) << r.err;
      EXPECT_EQ(r.err, "");
    }

    // The results: from the history, or from each game's own --games.
    std::vector<Result> results;
    if (withHistory) {
      const auto games = HistoryGames(dir);
      ASSERT_EQ(games.size(), static_cast<std::size_t>(kGames)) << "every game is in the history";
      for (const auto& [first, second] : games) {
        results.push_back(first);
        results.push_back(second);
      }
      for (int g = 0; g < kGames; ++g) {
        EXPECT_EQ(
            std::count_if(results.begin(), results.end(), [&](const Result& r) { return r.name == "Ann" + tag(g); }), 1);
      }
    } else {
      // The same games again, one after the other, tell their totals.
      const std::string again = e2e::MakeGameDirWithPoints("shared-twenty-again");
      for (int g = 0; g < kGames; ++g) {
        ASSERT_EQ(PlayIn(again, "game" + tag(g), "Ann" + tag(g), "Bob" + tag(g), 1000 + round * kGames + g).exitCode, 0);
      }
      const auto games = HistoryGames(again);
      ASSERT_EQ(games.size(), static_cast<std::size_t>(kGames));
      for (const auto& [first, second] : games) {
        results.push_back(first);
        results.push_back(second);
      }
    }
    std::vector<int> best;
    for (const Result& r : results) {
      if (r.total > 0) best.push_back(r.total);
    }
    std::sort(best.rbegin(), best.rend());
    best.resize(std::min<std::size_t>(best.size(), 10));
    std::vector<int> keptTotals;
    for (const Result& r : HighScores(dir + "/quintgr.hi")) {
      keptTotals.push_back(r.total);
      EXPECT_NE(std::find(results.begin(), results.end(), r), results.end()) << r.name << " " << r.total;
    }
    EXPECT_EQ(keptTotals, best) << "the high scores are the best ten of all the games";
  }
}

TEST(SharedFiles, ALockHeldFromOutsideIsWaitedForOrTheFileKeptWithAWarning) {
  const std::string dir = e2e::MakeGameDirWithPoints("shared-locked");
  const std::string scores = "90  1 JAN 2000 Old\r\n" + std::string("0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
  e2e::WriteFile(dir + "/quintgr.hi", scores);
  e2e::WriteFile(dir + "/quintgr.games", "");
  // The history is given back after a second, the high scores never.
  const int history = ::open((dir + "/quintgr.games").c_str(), O_RDONLY | O_CLOEXEC);
  const int highScores = ::open((dir + "/quintgr.hi").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(history, LOCK_EX), 0);
  ASSERT_EQ(::flock(highScores, LOCK_EX), 0);
  std::thread release([history] {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ::close(history);
  });
  const e2e::RunResult r = PlayIn(dir, "game", "Ann", "Bob", 7);
  release.join();
  ::close(highScores);

  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "quintgr: this game's results are not in the high scores: \"quintgr.hi\" is kept as it is "
                   "(another game has been changing it for 10 seconds)\n");
  EXPECT_EQ(e2e::ReadFile(dir + "/quintgr.hi"), scores);
  EXPECT_EQ(HistoryGames(dir).size(), 1u) << "the history waited for its lock";
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"cards.tpg", "game", "quintgr.games", "quintgr.hi", "quintgr.ini"}));
}

TEST(SharedFiles, AGameAsRootKeepsThePlayersFilesTheirs) {
  if (::geteuid() != 0) GTEST_SKIP() << "files of another user need root";
  const std::string dir = OpenGameDir("shared-owner");
  for (const char* file : {"quintgr.hi", "quintgr.games"}) {
    const std::string path = dir + "/" + file;
    e2e::WriteFile(path, "");
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
  }
  const e2e::RunResult r = PlayIn(dir, "game", "Ann", "Bob", 7);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  for (const char* file : {"quintgr.hi", "quintgr.games"}) {
    struct stat st {};
    ASSERT_EQ(::stat((dir + "/" + file).c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody) << file;
    EXPECT_EQ(st.st_gid, kNobody) << file;
    EXPECT_EQ(st.st_mode & 07777, 0604u) << file;
  }
  EXPECT_EQ(HighScores(dir + "/quintgr.hi").size(), 2u);
  EXPECT_EQ(HistoryGames(dir).size(), 1u);
}

TEST(SharedFiles, AGameThatCannotKeepTheOwnerKeepsTheOldFiles) {
  if (::geteuid() != 0) GTEST_SKIP() << "running a game as another user needs root";
  if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "no setpriv";
  const std::string dir = OpenGameDir("shared-other-owner");
  if (!NobodyCanReach(dir)) GTEST_SKIP() << "the build folder is closed to other users";
  const std::string scores = "90  1 JAN 2000 Old\r\n" + std::string("0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
  e2e::WriteFile(dir + "/quintgr.hi", scores);
  e2e::WriteFile(dir + "/quintgr.games", "");
  for (const char* file : {"quintgr.hi", "quintgr.games"}) ::chmod((dir + "/" + file).c_str(), 0666);
  const e2e::RunResult r = PlayIn(dir, "game", "Ann", "Bob", 7,
                                  {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const std::string owner = "(the new file cannot have the old one's owner (user 0, group 0): operation not permitted)";
  EXPECT_EQ(r.err, "quintgr: the game history \"" + dir + "/quintgr.games\" cannot be written " + owner +
                       "; this game is not in the history\n"
                       "quintgr: this game's results are not in the high scores: \"quintgr.hi\" cannot be written " +
                       owner + "\n");
  EXPECT_EQ(e2e::ReadFile(dir + "/quintgr.hi"), scores);
  EXPECT_EQ(e2e::ReadFile(dir + "/quintgr.games"), "");
  struct stat st {};
  ASSERT_EQ(::stat((dir + "/quintgr.hi").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
}

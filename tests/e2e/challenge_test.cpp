// SPDX-License-Identifier: MIT
// The game history, game codes, challenges and replays, played by the real
// program headless: a game is played, its code read from --games, and the
// same deal played again against it or replayed; the screens, the history
// and the high scores are compared with the first game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "e2e.h"
#include "window_driver.h"

namespace {

using e2e::Cell;
using e2e::CellX;
using e2e::CellY;
using e2e::RowByRow;
using e2e::SplitLines;

constexpr char kClock[] = "--clock=2026-12-24T10:00:00";

Cell ColumnsBackwards(int k) { return {5 - k / 5, k % 5 + 1}; }
Cell Diagonals(int k) { return {k % 5 + 1, (k % 5 + k / 5) % 5 + 1}; }

// The end of a keyboard game: the end notice's screen as NAME, then "Play
// again ?" answered No.
std::string EndOfGame(const std::string& name) {
  std::string lines;
  for (int i = 0; i < 8; ++i) lines += "wait 0\n";
  lines += "shot " + name + "\nkey Down\n";
  for (int i = 0; i < 8; ++i) lines += "wait 1\n";
  return lines + "key n\n";
}

// Player 1's 25 placements alone (player 2 places by itself).
std::string PlaceFirstOnly(e2e::Order order) {
  std::string lines;
  for (int k = 0; k < 25; ++k) lines += e2e::PlaceByKeys(order(k).column, order(k).row);
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t at = 0;
  for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1)
    out.push_back(line.substr(at, tab - at));
  out.push_back(line.substr(at));
  return out;
}

// Whether the w x h area at (x1, y) of a equals the one at (x2, y) of b.
bool SameArea(const e2e::Shot& a, int x1, const e2e::Shot& b, int x2, int y, int w, int h) {
  for (int dy = 0; dy < h; ++dy) {
    for (int dx = 0; dx < w; ++dx) {
      if (a.At(x1 + dx, y + dy) != b.At(x2 + dx, y + dy)) return false;
    }
  }
  return true;
}

// Player `from`'s side of a (its cards, line scores, name and total) drawn as
// player `to`'s side of b; nameLength is the length of "NAME  Total score = NNN".
void ExpectSameSide(const e2e::Shot& a, int from, const e2e::Shot& b, int to, int nameLength) {
  for (int k = 0; k < 25; ++k) {
    const Cell c = RowByRow(k);
    EXPECT_TRUE(SameArea(a, CellX(from, c.column), b, CellX(to, c.column), CellY(c.row), 50, 55))
        << "cell " << c.column << "," << c.row;
  }
  const int shift = (to - from) * 355;
  EXPECT_TRUE(SameArea(a, 24, b, 24 + shift, 30, 4 * 51 + 17, 9)) << "column scores";
  const int rowX[] = {272, 351};
  EXPECT_TRUE(SameArea(a, rowX[from], b, rowX[to], 63, 17, 4 * 56 + 9)) << "row scores";
  EXPECT_TRUE(SameArea(a, from * 355 + 14, b, to * 355 + 14, 323, 8 * nameLength, 9)) << "name and total";
}

class Challenge : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = e2e::MakeGameDir("challenge");
    // A points table of the first player's own, which the challenge must bring along.
    std::string points = e2e::ReadFile(e2e::PointsFilePath());
    points.replace(points.find("Flush\r\n5\r\n"), 10, "Flush\r\n100\r\n");
    e2e::WriteFile(dir_ + "/quintgr.ini", points);
    history_ = "--history=" + dir_ + "/games.txt";
    const std::string script = "type Ann\nkey Enter\ntype Bob\nkey Enter\n" +
                               e2e::PlaceAllByKeys(Diagonals, ColumnsBackwards) + EndOfGame("first");
    const e2e::RunResult first = e2e::RunGame(dir_, {"--no-mouse", kClock, "--deal=4711", history_}, script);
    ASSERT_EQ(first.exitCode, 0) << first.err << first.log;
    const e2e::RunResult games = e2e::RunCommand(dir_, {e2e::QuintgrPath(), history_, "--games"});
    ASSERT_EQ(games.exitCode, 0) << games.err;
    const std::vector<std::string> lines = SplitLines(games.out);
    ASSERT_EQ(lines.size(), 1u) << games.out;
    listed_ = Fields(lines[0]);
    ASSERT_EQ(listed_.size(), 9u) << lines[0];
  }

  std::string dir_, history_;
  // number, date, name 1, total 1, name 2, total 2, code 1, code 2, deal
  std::vector<std::string> listed_;
};

TEST_F(Challenge, APlayedGameIsListedAndPlaysAgainstItsRecordOnTheSameDeal) {
  EXPECT_EQ(listed_[0], "1");
  EXPECT_EQ(listed_[1], "2026-12-24 10:00:00");
  EXPECT_EQ(listed_[2], "Ann");
  EXPECT_EQ(listed_[4], "Bob");
  EXPECT_EQ(listed_[8], "4711");
  for (const std::string& code : {listed_[6], listed_[7]}) {
    EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    EXPECT_LT(code.size(), 60u);
  }

  // Cy plays Ann's game from another folder, with the built-in points file.
  const std::string other = e2e::MakeGameDirWithPoints("challenge-against");
  // "Play again ?" Yes is a rematch: the same cards against the same record.
  std::string rematch = EndOfGame("second");
  rematch.replace(rematch.rfind("key n"), 5, "key y\nkey y");
  const std::string script = "shot rules\ntype Cy\nkey Enter\n" + PlaceFirstOnly(RowByRow) + rematch +
                             PlaceFirstOnly(ColumnsBackwards) + EndOfGame("third");
  const e2e::RunResult second =
      e2e::RunGame(other, {"--no-mouse", "--clock=2026-12-25T08:00:00", history_, "--against=" + listed_[6]}, script);
  ASSERT_EQ(second.exitCode, 0) << second.err << second.log;

  const std::string rules = e2e::ReadFile(other + "/rules.txt");
  EXPECT_NE(rules.find("100"), std::string::npos) << "the code's points table is in force:\n" << rules;
  const e2e::Shot a = e2e::LoadShot(dir_ + "/first.png");
  const e2e::Shot b = e2e::LoadShot(other + "/second.png");
  ASSERT_EQ(a.error + b.error, "");
  const int nameLength = static_cast<int>(("Ann  Total score = " + std::string(3, ' ')).size());
  ExpectSameSide(a, 0, b, 1, nameLength);
  EXPECT_FALSE(SameArea(a, CellX(0, 1), b, CellX(0, 1), CellY(1), 5 * 51, 5 * 56)) << "Cy placed otherwise";

  // The history has both games, the second with the recorded player; the
  // high scores have Cy's result but not Ann's again.
  const std::vector<std::string> games = SplitLines(e2e::ReadFile(dir_ + "/games.txt"));
  ASSERT_EQ(games.size(), 3u);
  const auto upToP1 = [](const std::string& line) { return line.substr(35, line.find(" p1=") - 35); };
  EXPECT_EQ(upToP1(games[2]), upToP1(games[1])) << "the rematch has the deal, table and cards";
  EXPECT_EQ(games[2].substr(games[2].find(" p2=")), games[1].substr(games[1].find(" p2="))) << "and the opponent";
  EXPECT_NE(games[1].find(" p1=person total="), std::string::npos) << games[1];
  EXPECT_NE(games[1].find(" p2=recorded total=" + listed_[3] + " "), std::string::npos) << games[1];
  EXPECT_NE(games[1].find(" name=Ann"), std::string::npos) << games[1];
  const std::string scores = e2e::ReadFile(other + "/quintgr.hi");
  EXPECT_EQ(e2e::Count(scores, "Cy"), 2) << scores;
  EXPECT_EQ(e2e::Count(scores, "Ann"), 0) << scores;

  // Outside the 1990 picture the title says whose game is played, with its
  // total and deal, and at the end who won by how much; the same line is
  // the run's word on standard output after each game.
  EXPECT_EQ(e2e::LoadShot(other + "/rules.png").title, "Quintagridell - against Ann's " + listed_[3] + ", deal 4711");
  const std::vector<std::string> results = SplitLines(second.out);
  ASSERT_EQ(results.size(), 2u) << second.out;
  for (int game = 1; game <= 2; ++game) {
    const std::string& line = games[static_cast<std::size_t>(game)];
    const std::size_t at = line.find(" p1=person total=") + 17;
    const int cy = std::stoi(line.substr(at)), ann = std::stoi(listed_[3]);
    const std::string winner = cy == ann ? "a draw" : (cy > ann ? "Cy" : "Ann") + std::string(" wins by ") +
                                                          std::to_string(cy > ann ? cy - ann : ann - cy);
    const std::string expected = "Cy " + std::to_string(cy) + ", Ann " + listed_[3] + ": " + winner;
    EXPECT_EQ(results[static_cast<std::size_t>(game - 1)], expected);
    const std::string shot = other + (game == 1 ? "/second.png" : "/third.png");
    EXPECT_EQ(e2e::LoadShot(shot).title, "Quintagridell - " + expected);
  }
  EXPECT_EQ(b.title, "Quintagridell - " + results[0]);
}

TEST_F(Challenge, AReplayEndsOnTheRecordedGamesLastScreen) {
  const std::string before = e2e::ReadFile(dir_ + "/games.txt");
  const std::string scores = e2e::ReadFile(dir_ + "/quintgr.hi");
  const auto sameAsFirst = [&](const e2e::Shot& replay) {
    const e2e::Shot first = e2e::LoadShot(dir_ + "/first.png");
    int differ = 0;
    for (int y = 0; y < 350; ++y) {
      for (int x = 0; x < 640; ++x) {
        const bool clockBox = x >= 441 && x <= 490 && y <= 30;
        if (!clockBox && first.At(x, y) != replay.At(x, y)) ++differ;
      }
    }
    return differ;
  };

  // By number from the history, a key for each card.
  std::string keys;
  for (int k = 0; k < 25; ++k) keys += "key Space\n";
  e2e::RunResult r = e2e::RunGame(dir_, {"--no-mouse", history_, "--replay", "1"}, keys + EndOfGame("replay"));
  ASSERT_EQ(r.exitCode, 0) << r.err << r.log;
  EXPECT_EQ(sameAsFirst(e2e::LoadShot(dir_ + "/replay.png")), 0);
  // The title says whose game it is; the result is the run's last line.
  EXPECT_EQ(e2e::LoadShot(dir_ + "/replay.png").title, "Quintagridell - replay of Ann and Bob's game, deal 4711");
  const int ann = std::stoi(listed_[3]), bob = std::stoi(listed_[5]);
  EXPECT_EQ(r.out, "Ann " + listed_[3] + ", Bob " + listed_[5] + ": " +
                       (ann == bob ? "a draw"
                                   : (ann > bob ? "Ann" : "Bob") + std::string(" wins by ") +
                                         std::to_string(ann > bob ? ann - bob : bob - ann)) +
                       "\n");

  // At its own pace: a card a second, so 25 s of waiting pass.
  std::string waits;
  for (int k = 0; k < 30; ++k) waits += "wait 1000\n";
  r = e2e::RunGame(dir_, {"--no-mouse", "--clock=2026-12-24T12:00:00", history_, "--replay=1"},
                   waits + EndOfGame("slow"));
  ASSERT_EQ(r.exitCode, 0) << r.err << r.log;
  EXPECT_EQ(sameAsFirst(e2e::LoadShot(dir_ + "/slow.png")), 0);

  // With the mouse a click goes on to the next card.
  std::string clicks;
  for (int k = 0; k < 25; ++k) clicks += "click 10 10\n";
  r = e2e::RunGame(dir_, {history_, "--replay=1"}, clicks + EndOfGame("mouse"));
  ASSERT_EQ(r.exitCode, 0) << r.err << r.log;
  EXPECT_EQ(sameAsFirst(e2e::LoadShot(dir_ + "/mouse.png")), 0);

  // A code replays its player alone, on the left grid.
  r = e2e::RunGame(dir_, {"--no-mouse", history_, "--replay=" + listed_[6]}, keys + EndOfGame("code"));
  ASSERT_EQ(r.exitCode, 0) << r.err << r.log;
  const e2e::Shot code = e2e::LoadShot(dir_ + "/code.png");
  ExpectSameSide(e2e::LoadShot(dir_ + "/first.png"), 0, code, 0, 22);
  EXPECT_EQ(code.title,
            "Quintagridell - replay of Ann's game, deal 4711 (a code holds one player's game: the right grid stays "
            "empty)");
  EXPECT_EQ(r.out, "Ann " + listed_[3] + "\n");

  // A card file that cannot be used is told on the text screen, as before a game.
  const std::string broken = e2e::MakeTempDir("challenge-replay-broken");
  e2e::WriteFile(broken + "/cards.tpg", "too short");
  e2e::WriteFile(broken + "/quintgr.ini", e2e::ReadFile(e2e::PointsFilePath()));
  r = e2e::RunGame(broken, {"--no-mouse", "--replay=" + listed_[6]}, "");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.err.find("Fatal Error - card file"), std::string::npos) << r.err;
  EXPECT_TRUE(r.log.ends_with("mode text\nexit 0\n")) << r.log;

  EXPECT_EQ(e2e::ReadFile(dir_ + "/games.txt"), before) << "a replay is no new game";
  EXPECT_EQ(e2e::ReadFile(dir_ + "/quintgr.hi"), scores) << "nor a new score";
}

// The same code in the real window: typed turn by turn, the game ends on the
// headless run's end notice, and the person's game gets the same code.
TEST_F(Challenge, TheSameCodePlaysTheSameGameInTheWindow) {
  SKIP_WITHOUT_X_TOOLS();
  const std::string window = e2e::MakeGameDirWithPoints("challenge-window");
  std::string drive = "start --no-mouse --mute --history=" + window + "/games --against=" + listed_[6] + "\n" +
                      "xdotool type --delay 60 Cy\nxdotool key Return\nwaitlog 2 '^mode graphics'\nsleep 0.3\n";
  for (int k = 0; k < 25; ++k) {
    drive += "xdotool key --delay 30";
    for (const std::string& arrow : e2e::ArrowsTo(RowByRow(k).column, RowByRow(k).row)) drive += " " + arrow;
    drive += " Return\nsleep 0.7\n";  // past the recorded player's pause
  }
  drive += "shoot wend\nxdotool key Down\nsleep 0.5\nfinish\n";
  const e2e::WindowRun run = e2e::RunInWindow(window, drive);
  ASSERT_TRUE(run.driver.out.ends_with("exit=0\n")) << run.driver.out << run.driver.err << run.err;

  const std::string headless = e2e::MakeGameDirWithPoints("challenge-window-headless");
  std::string script = "type Cy\nkey Enter\n" + PlaceFirstOnly(RowByRow);
  for (int i = 0; i < 8; ++i) script += "wait 0\n";
  const e2e::RunResult ref =
      e2e::RunGame(headless, {"--no-mouse", kClock, "--history=" + headless + "/games", "--against=" + listed_[6]},
                   script + "shot end\nkey Down\nkey n\n");
  ASSERT_EQ(ref.exitCode, 0) << ref.err;
  EXPECT_EQ(e2e::CompareWithHeadless(window + "/wend.png", headless + "/end.png", {e2e::kClockBox}), "");

  const auto codes = [](const std::string& dir) {
    const e2e::RunResult r = e2e::RunCommand(dir, {e2e::QuintgrPath(), "--history=" + dir + "/games", "--games"});
    const std::vector<std::string> lines = SplitLines(r.out);
    return lines.size() == 1 ? Fields(lines[0]) : std::vector<std::string>{};
  };
  const std::vector<std::string> fromWindow = codes(window), fromHeadless = codes(headless);
  ASSERT_EQ(fromWindow.size(), 9u);
  ASSERT_EQ(fromHeadless.size(), 9u);
  EXPECT_EQ(fromWindow[6], fromHeadless[6]) << "Cy's game";
  EXPECT_EQ(fromWindow[7], fromHeadless[7]) << "Ann's game, as Cy's recorded opponent";
}

TEST_F(Challenge, MistypedCodesMissingGamesAndClashesAreRefusedAndNothingIsWritten) {
  const std::string before = e2e::ReadFile(dir_ + "/games.txt");
  const std::string scores = e2e::ReadFile(dir_ + "/quintgr.hi");
  std::string typo = listed_[6];
  typo[typo.size() / 2] = typo[typo.size() / 2] == 'A' ? 'B' : 'A';
  const std::string notACode = "bad value for --against: not a valid game code";
  // Each run has --history=DIR/games.txt before these; the message begins
  // the first line of standard error, after "quintgr: ".
  const struct {
    std::vector<std::string> args;
    std::string message;
  } bad[] = {
      {{"--against=" + typo}, notACode},
      {{"--against=" + listed_[6].substr(1)}, notACode},
      {{"--against=" + listed_[6] + "="}, notACode},
      {{"--against="}, "option --against needs a value: --against=CODE"},
      {{"--replay=" + typo}, "bad value for --replay: not a valid game code"},
      {{"--replay=2"}, "--replay=2: the game history \"" + dir_ + "/games.txt\" holds 1 game"},
      {{"--replay=0"}, "bad value for --replay: \"0\" (a game number from 1, the last game played, or a game code)"},
      {{"--games=0"}, "bad value for --games: \"0\" (a whole number from 1)"},
      {{"--deal=tomorrow"}, "bad value for --deal: \"tomorrow\" (a whole number from 1 to 2147483647, or today)"},
      // Every pair of options that exclude each other.
      {{"--replay=1", "--against=" + listed_[6]}, "--replay and --against cannot be used together"},
      {{"--replay=1", "--computer"}, "--replay and --computer cannot be used together"},
      {{"--replay=" + listed_[6], "--deal=5"}, "--replay and --deal cannot be used together"},
      {{"--against=" + listed_[6], "--computer"}, "--against and --computer cannot be used together"},
      {{"--against=" + listed_[6], "--deal=today"}, "--against and --deal cannot be used together"},
      {{"--no-history"}, "--history and --no-history cannot be used together"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.args[0]);
    std::vector<std::string> argv = {e2e::QuintgrPath(), "--headless", history_};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const e2e::RunResult r = e2e::RunCommand(dir_, argv);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')).rfind("quintgr: " + c.message, 0), 0u) << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(e2e::ReadFile(dir_ + "/games.txt"), before);
  EXPECT_EQ(e2e::ReadFile(dir_ + "/quintgr.hi"), scores);
}

TEST_F(Challenge, EscEndsAReplayAtOnce) {
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "keyboard");
    std::string script;
    for (int k = 0; k < 3; ++k) script += mouse ? "click 10 10\n" : "key Space\n";
    script += "shot before\nkey Esc\n";
    std::vector<std::string> args = {history_, "--replay=1"};
    if (!mouse) args.insert(args.begin(), "--no-mouse");
    const e2e::RunResult r = e2e::RunGame(dir_, args, script);
    EXPECT_EQ(r.exitCode, 0) << r.err << r.log;
    EXPECT_TRUE(e2e::FileExists(dir_ + "/before.png")) << "the replay was running";
    EXPECT_EQ(e2e::Count(r.log, "tone "), 0) << "no end notice:\n" << r.log;
    EXPECT_TRUE(r.log.ends_with("mode text\nexit 0\n")) << r.log;
    std::filesystem::remove(dir_ + "/before.png");
  }
}

TEST_F(Challenge, DamagedHistoryLinesAreSkippedWithAWarningAndKept) {
  const std::string path = dir_ + "/games.txt";
  const std::string good = e2e::ReadFile(path);
  const std::string damaged = "quintgr-game/9 from a later version\n" + good.substr(0, good.size() / 2) + "\n" + good +
                              "garbage \x01\xff\n" + good.substr(0, 40);  // the last line cut short by a crash
  e2e::WriteFile(path, damaged);
  e2e::RunResult r = e2e::RunCommand(dir_, {e2e::QuintgrPath(), history_, "--games", "5"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(SplitLines(r.out).size(), 1u) << r.out;
  EXPECT_EQ(e2e::Count(r.err, "(skipped)"), 4) << r.err;
  EXPECT_NE(r.err.find("line 1: not a game record of this version"), std::string::npos) << r.err;

  // Another game is added after every byte that was there.
  const std::string script =
      "type Di\nkey Enter\ntype Ed\nkey Enter\n" + e2e::PlaceAllByKeys(RowByRow, RowByRow) + EndOfGame("third");
  r = e2e::RunGame(dir_, {"--no-mouse", kClock, history_}, script);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string after = e2e::ReadFile(path);
  EXPECT_EQ(after.substr(0, damaged.size() + 1), damaged + "\n");
  r = e2e::RunCommand(dir_, {e2e::QuintgrPath(), history_, "--games"});
  ASSERT_EQ(SplitLines(r.out).size(), 2u) << r.out;
  EXPECT_EQ(Fields(SplitLines(r.out)[1])[2], "Di");

  // A history that cannot be read is never replaced.
  const std::string folder = dir_ + "/folder-history";
  e2e::MakeTempDir("unused");
  std::filesystem::create_directory(folder);
  r = e2e::RunGame(dir_, {"--no-mouse", kClock, "--history=" + folder}, script);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.err.find("this game is not in the history"), std::string::npos) << r.err;
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(History, GamesEndingAtTheSameTimeAreAllKept) {
  const std::string history = "--history=" + e2e::MakeTempDir("history-shared") + "/games";
  const std::string script =
      "type Ann\nkey Enter\ntype Bob\nkey Enter\n" + e2e::PlaceAllByKeys(RowByRow, Diagonals) + EndOfGame("end");
  std::vector<std::thread> games;
  std::vector<int> codes(6, -1);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    games.emplace_back([&, i] {
      const std::string dir = e2e::MakeGameDirWithPoints("history-shared-" + std::to_string(i));
      codes[i] = e2e::RunGame(dir, {"--no-mouse", kClock, history}, script).exitCode;
    });
  }
  for (std::thread& t : games) t.join();
  EXPECT_EQ(codes, std::vector<int>(codes.size(), 0));
  EXPECT_EQ(SplitLines(e2e::ReadFile(history.substr(10))).size(), codes.size());
}

TEST(History, ADealOfTheDayIsTheDatesNumberAndNoHistoryWritesNone) {
  const std::string dir = e2e::MakeGameDirWithPoints("deal-today");
  const std::string script =
      "type Ann\nkey Enter\ntype Bob\nkey Enter\n" + e2e::PlaceAllByKeys(RowByRow, RowByRow) + EndOfGame("today");
  e2e::RunResult r = e2e::RunGame(dir, {"--no-mouse", kClock, "--deal=today", "--history=" + dir + "/h"}, script);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(e2e::ReadFile(dir + "/h").find(" deal=20261224 "), std::string::npos);
  r = e2e::RunGame(dir, {"--no-mouse", kClock, "--deal=20261224", "--no-history"}, script);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(SplitLines(e2e::ReadFile(dir + "/h")).size(), 1u);
  const e2e::Shot a = e2e::LoadShot(dir + "/today.png");
  EXPECT_EQ(a.error, "");
}

}  // namespace

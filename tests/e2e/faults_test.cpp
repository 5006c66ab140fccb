// SPDX-License-Identifier: MIT
// Faults from outside, played on the real program: a card file that is gone
// by the time it is read, a high-score folder that has turned read-only, a
// disk that is full when the list is rewritten, and the window closed while
// the end notice or "Play again ?" waits. Each time the program must end or
// go on cleanly with code 0, and the old high-score file must survive byte
// for byte.
//
// The read-only folder and the full disk are real mounts (a read-only bind
// mount, a small tmpfs) made in a private mount namespace with unshare, so
// they vanish with the run; the tests are skipped where mounting is not
// allowed. The window tests need the window build and the tools of
// window_driver.h.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e.h"
#include "window_driver.h"

namespace {

namespace fs = std::filesystem;
using e2e::Count;

const std::string kClock = "--clock=1990-06-05T10:00:00";

// Ten places of an older list; the games below enter it.
const std::string kOldList =
    "300  1 MAY 1990 Carol\r\n250  1 MAY 1990 Dave\r\n200  2 MAY 1990 Eve\r\n150  2 MAY 1990 Frank\r\n"
    "100  3 MAY 1990 Grace\r\n80  3 MAY 1990 Heidi\r\n60  4 MAY 1990 Ivan\r\n40  4 MAY 1990 Judy\r\n"
    "20  4 MAY 1990 Ken\r\n1  4 MAY 1990 Leo\r\n";

// The 50 placements of one keyboard game (both players fill their grids row
// by row), and an arrow key for the end notice: its wait takes both codes of
// the extended key, so the next key is left to "Play again ?".
std::string KeyboardGame() { return e2e::PlaceAllByKeys(e2e::RowByRow, e2e::RowByRow) + "key Down\n"; }

// Two games with the same players; the panel of the first is shot under
// "Play again ?".
std::string TwoGames() {
  return "type Ann\nkey Enter\ntype Bob\nkey Enter\n" + KeyboardGame() + "key y\nshot panel\nkey y\n" +
         KeyboardGame() + "key n\n";
}

std::vector<std::string> Listing(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The game's command line for a run in another folder: script, transcript
// and shots go to out, the card and score-table files are named in full.
std::vector<std::string> GameCommand(const std::string& out, const std::string& cards) {
  return {e2e::QuintgrPath(), "--headless", "--no-mouse", kClock, "--script=" + out + "/script.txt",
          "--log=" + out + "/log.txt", "--dump=" + out, cards, e2e::PointsFilePath()};
}

// Runs a shell snippet in a private mount namespace: $1 is the folder to
// mount on, $2 the output folder, the game's command line follows.
e2e::RunResult RunWithMount(const std::string& out, const std::string& folder, const std::string& snippet,
                            const std::vector<std::string>& game) {
  std::vector<std::string> argv = {"/usr/bin/env", "unshare", "-m", "/bin/sh", "-c", snippet, "sh", folder, out};
  argv.insert(argv.end(), game.begin(), game.end());
  e2e::RunResult r = e2e::RunCommand(out, argv);
  r.log = e2e::ReadFile(out + "/log.txt");
  return r;
}

// Whether this machine lets the tests mount in a private namespace.
bool CanMount() {
  static const bool can = [] {
    const std::string dir = e2e::MakeTempDir("faults-probe");
    fs::create_directories(dir + "/m");
    const e2e::RunResult r = e2e::RunCommand(
        dir, {"/usr/bin/env", "unshare", "-m", "/bin/sh", "-c",
              "mount -t tmpfs -o size=64k quintgr-probe \"$1\" && mount --bind \"$1\" \"$1\" && "
              "mount -o remount,bind,ro \"$1\" && ! touch \"$1/x\" 2>/dev/null",
              "sh", dir + "/m"});
    return r.exitCode == 0;
  }();
  return can;
}

// The same two games in an ordinary folder that holds the old list: what the
// panel must show when the rewrite fails, and proof that the games do change
// the list.
std::string ReferencePanel() {
  static const std::string panel = [] {
    const std::string dir = e2e::MakeGameDir("faults-reference");
    e2e::WriteFile(dir + "/quintgr.hi", kOldList);
    const e2e::RunResult r = e2e::RunGame(dir, {"--no-mouse", kClock, "cards.tpg", e2e::PointsFilePath()}, TwoGames());
    EXPECT_EQ(r.exitCode, 0) << r.err << r.log;
    EXPECT_NE(e2e::ReadFile(dir + "/quintgr.hi"), kOldList);
    const std::string png = e2e::ReadFile(dir + "/panel.png");
    EXPECT_FALSE(png.empty());
    return png;
  }();
  return panel;
}

// A card file that is present at start-up but gone when the first game reads
// it: a symbolic link whose target has been removed passes the directory
// search, and opening it fails. The program says so and ends with code 0.
TEST(Faults, CardFileGoneBetweenStartUpAndReading) {
  const std::string dir = e2e::MakeTempDir("faults-card-gone");
  e2e::WriteFile(dir + "/quintgr.ini", e2e::ReadFile(e2e::PointsFilePath()));
  e2e::WriteFile(dir + "/deck.tpg", e2e::ReadFile(e2e::DefaultDeckPath()));
  fs::create_symlink("deck.tpg", dir + "/cards.tpg");
  fs::remove(dir + "/deck.tpg");

  const e2e::RunResult r = e2e::RunGame(dir, {"--no-mouse"}, "type Ann\nkey Enter\ntype Bob\nkey Enter\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.find("not found(?)"), std::string::npos) << "the start-up test saw the link: " << r.out;
  EXPECT_EQ(r.err.rfind("Fatal Error - card file \"cards.tpg\" ", 0), 0u) << r.err;
  EXPECT_EQ(Count(r.err, "\n"), 1) << r.err;
  EXPECT_TRUE(r.log.ends_with("mode text\nexit 0\n")) << r.log;
  EXPECT_FALSE(e2e::FileExists(dir + "/quintgr.hi"));
}

// The folder of quintgr.hi has become read-only since the last game: both
// games of the run are played to the end, the panel shows the merged list as
// it would have been written, and the old file is left byte for byte.
TEST(Faults, ReadOnlyHighScoreFolderKeepsTheOldListAndPlayGoesOn) {
  if (!CanMount()) GTEST_SKIP() << "cannot mount in a private namespace here";
  const std::string out = e2e::MakeTempDir("faults-readonly");
  const std::string folder = out + "/game";
  fs::create_directories(folder);
  e2e::WriteFile(folder + "/cards.tpg", e2e::ReadFile(e2e::DefaultDeckPath()));
  e2e::WriteFile(folder + "/quintgr.hi", kOldList);
  e2e::WriteFile(out + "/script.txt", TwoGames());
  const std::vector<std::string> before = Listing(folder);

  const e2e::RunResult r = RunWithMount(
      out, folder,
      "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" || exit 97\n"
      "cd \"$1\" && shift 2 && exec \"$@\"",
      GameCommand(out, folder + "/cards.tpg"));
  ASSERT_NE(r.exitCode, 97) << r.err;
  EXPECT_EQ(r.exitCode, 0) << r.err << r.log;
  EXPECT_EQ(Count(r.log, "tone 900 50\n"), 2) << r.log;
  EXPECT_TRUE(r.log.ends_with("mode text\nexit 0\n")) << r.log;
  EXPECT_EQ(e2e::ReadFile(folder + "/quintgr.hi"), kOldList);
  EXPECT_EQ(Listing(folder), before);
  EXPECT_TRUE(e2e::ReadFile(out + "/panel.png") == ReferencePanel()) << "the panel differs from a writable run's";
}

// The disk holding quintgr.hi is full when the list is rewritten (a small
// tmpfs, the rest of it taken by a filler file). With an old list, the list
// is kept byte for byte and the panel shows the merged list; without one,
// none is made. No half-written file is left, and play goes on.
TEST(Faults, FullDiskDuringTheRewriteLosesNothingAndPlayGoesOn) {
  if (!CanMount()) GTEST_SKIP() << "cannot mount in a private namespace here";
  for (const bool oldList : {true, false}) {
    SCOPED_TRACE(oldList ? "with an old list" : "without a list");
    const std::string out = e2e::MakeTempDir(oldList ? "faults-full" : "faults-full-new");
    const std::string folder = out + "/disk";
    fs::create_directories(folder);
    e2e::WriteFile(out + "/cards.tpg", e2e::ReadFile(e2e::DefaultDeckPath()));
    if (oldList) e2e::WriteFile(out + "/old.hi", kOldList);
    e2e::WriteFile(out + "/script.txt", TwoGames());

    const e2e::RunResult r = RunWithMount(
        out, folder,
        "mount -t tmpfs -o size=64k quintgr-full \"$1\" || exit 97\n"
        "d=\"$1\"; o=\"$2\"; shift 2\n"
        "if [ -f \"$o/old.hi\" ]; then cp \"$o/old.hi\" \"$d/quintgr.hi\" || exit 98; fi\n"
        "cat /dev/zero >\"$d/filler\" 2>/dev/null\n"
        "[ \"$(df -P \"$d\" | awk 'NR == 2 { print $4 }')\" = 0 ] || exit 99\n"
        "cd \"$d\" && \"$@\"; code=$?\n"
        "cp \"$d/quintgr.hi\" \"$o/after.hi\" 2>/dev/null\n"
        "ls -A \"$d\" >\"$o/listing.txt\"\n"
        "exit $code",
        GameCommand(out, out + "/cards.tpg"));
    ASSERT_NE(r.exitCode, 97) << r.err;
    ASSERT_NE(r.exitCode, 98) << r.err;
    ASSERT_NE(r.exitCode, 99) << "the filler did not fill the disk";
    EXPECT_EQ(r.exitCode, 0) << r.err << r.log;
    EXPECT_EQ(Count(r.log, "tone 900 50\n"), 2) << r.log;
    EXPECT_TRUE(r.log.ends_with("mode text\nexit 0\n")) << r.log;
    if (oldList) {
      EXPECT_EQ(e2e::ReadFile(out + "/after.hi"), kOldList);
      EXPECT_EQ(e2e::ReadFile(out + "/listing.txt"), "filler\nquintgr.hi\n");
      EXPECT_TRUE(e2e::ReadFile(out + "/panel.png") == ReferencePanel()) << "the panel differs from a writable run's";
    } else {
      EXPECT_FALSE(e2e::FileExists(out + "/after.hi"));
      EXPECT_EQ(e2e::ReadFile(out + "/listing.txt"), "filler\n");
    }
  }
}

// --- The window closed while the end of a game waits -------------------------

// The xdotool keys of one game: both players fill their grids row by row.
std::string WindowGameKeys() {
  std::string keys;
  for (int k = 0; k < 25; ++k) {
    const e2e::Cell cell = e2e::RowByRow(k);
    keys += e2e::XKeysToPlace(cell.column, cell.row) + e2e::XKeysToPlace(cell.column, cell.row);
  }
  return keys;
}

// Closing the window ends the program with code 0 wherever the end of a game
// waits: at the end notice nothing has been written yet; under "Play again ?"
// and "Same Players ?" the list written after the game is whole.
TEST(Faults, ClosingTheWindowAtTheEndOfAGame) {
  SKIP_WITHOUT_X_TOOLS();
  struct Case {
    const char* name;
    const char* steps;
    bool written;
  };
  const std::vector<Case> cases = {
      {"end-notice", "", false},
      {"play-again", "xdotool key Down; waitfile quintgr.hi", true},
      {"same-players", "xdotool key Down; waitfile quintgr.hi; sleep 0.3; xdotool type y", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = e2e::MakeGameDirWithPoints(std::string("faults-window-") + c.name);
    // One keyboard game through the X keyboard, the case's steps once the end
    // notice has played, half a second, then the close button.
    const e2e::WindowRun run = e2e::RunInWindow(dir, R"sh(
start --mute --no-mouse
xdotool type --delay 60 'Ann'
xdotool key Return
xdotool type --delay 60 'Bob'
xdotool key Return
waitlog 2 '^mode graphics'
xdotool key --delay 25)sh" + WindowGameKeys() + R"sh(
waitlog 1 '^tone 900 '
)sh" + c.steps + R"sh(
sleep 0.5
finish
)sh");
    const std::string& log = run.log;
    ASSERT_TRUE(run.driver.out.ends_with("exit=0\n")) << run.driver.out << run.driver.err << log;
    EXPECT_EQ(Count(log, "beep\n"), 0) << log;
    // The notice's last tone, then nothing until the close: no mode change.
    const std::size_t lastTone = log.rfind("\ntone 900 ");
    ASSERT_NE(lastTone, std::string::npos) << log;
    EXPECT_EQ(log.find('\n', lastTone + 1), log.size() - 8) << log;
    EXPECT_TRUE(log.ends_with("\nexit 0\n")) << log;
    EXPECT_EQ(run.err, "");
    const std::string list = e2e::ReadFile(dir + "/quintgr.hi");
    if (c.written) {
      EXPECT_EQ(Count(list, "\r\n"), 10) << list;
      EXPECT_NE(list.find(" Ann\r\n"), std::string::npos) << list;
      EXPECT_NE(list.find(" Bob\r\n"), std::string::npos) << list;
    } else {
      EXPECT_FALSE(e2e::FileExists(dir + "/quintgr.hi"));
    }
  }
}

}  // namespace

// SPDX-License-Identifier: MIT
// A game against the computer in the real window under a virtual X server:
// keys typed while it thinks wait for player 1's next turn, and closing the
// window during its turn ends the program at once. Skipped when xvfb-run,
// xdotool, ImageMagick's import or python3 is missing.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "backends/headless/png_io.h"
#include "e2e.h"
#include "window_driver.h"

namespace {

using e2e::Count;
using e2e::RunInWindow;
using e2e::WindowRun;

TEST(WindowComputer, KeysTypedDuringItsTurnWaitForPlayerOne) {
  SKIP_WITHOUT_X_TOOLS();
  const std::string dir = e2e::MakeGameDirWithPoints("window-computer-keys");
  // Three placements typed in one go: the second and third arrive while the
  // computer takes its turns.
  const WindowRun run = RunInWindow(dir, R"sh(
start --no-mouse --mute --computer=easy --deal=5
xdotool type --delay 60 'Ann'
xdotool key Return
waitlog 2 '^mode graphics'
sleep 0.3
xdotool key --delay 40 Return Right Return Right Right Return
sleep 4
shoot wthree
finish
)sh");
  ASSERT_TRUE(run.driver.out.ends_with("exit=0\n")) << run.driver.out << run.driver.err << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Count(run.log, "beep"), 0) << run.log;

  const std::string ref = e2e::MakeGameDirWithPoints("window-computer-keys-headless");
  const e2e::RunResult headless = e2e::RunGame(
      ref, {"--no-mouse", "--computer=easy", "--deal=5"},
      "type Ann\nkey Enter\nkey Enter\nkey Right\nkey Enter\nkey Right\nkey Right\nkey Enter\nwait 0\nshot board\n");
  ASSERT_EQ(headless.exitCode, 3) << headless.err;
  EXPECT_EQ(e2e::CompareWithHeadless(dir + "/wthree.png", ref + "/board.png", {e2e::kClockBox}), "");
}

// Closing the window while the computer thinks (the hard level thinks
// longest) ends the program with code 0 at once, in keyboard and mouse play,
// with nothing on standard error and no high scores written.
TEST(WindowComputer, ClosingDuringItsTurnEndsTheProgramAtOnce) {
  SKIP_WITHOUT_X_TOOLS();
  struct Case {
    const char* name;
    const char* options;
    const char* place;
  };
  const std::vector<Case> cases = {
      {"keys", "--no-mouse", "xdotool key Return"},
      // At scale 1 the picture fills the window: cell (1, 1) at (40, 67) is window pixel (40, 92).
      {"mouse", "", "xdotool mousemove --window \"$WID\" 40 92 click 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = e2e::MakeGameDirWithPoints(std::string("window-computer-close-") + c.name);
    const WindowRun run = RunInWindow(dir, std::string("start --mute --computer=hard ") + c.options + R"sh(
xdotool type --delay 60 'Ann'
xdotool key Return
waitlog 2 '^mode graphics'
sleep 0.5
)sh" + c.place + "\nfinish\n");
    EXPECT_TRUE(run.driver.out.ends_with("exit=0\n")) << run.driver.out << run.driver.err << run.err;
    EXPECT_EQ(run.driver.out.find("still running"), std::string::npos) << run.driver.out;
    EXPECT_TRUE(run.log.ends_with("exit 0\n")) << run.log;
    EXPECT_EQ(Count(run.log, "beep"), 0) << run.log;
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(e2e::FileExists(dir + "/quintgr.hi"));
  }
}

}  // namespace

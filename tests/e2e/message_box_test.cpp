// SPDX-License-Identifier: MIT
// What a player who started the game from a menu, with no terminal, is
// shown: the message that ends the program, and the warnings of the run, in
// a message box once our window has closed. The program runs in SDL's dummy
// video driver with a display named, standard error caught in a file (no
// terminal), and QUINTGR_MESSAGE_BOX_LOG catching the box's request.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e.h"
#include "window_driver.h"

namespace {

struct BoxRun {
  e2e::RunResult result;
  std::string box;  // the requests the program made, "" for none
};

BoxRun Quintgr(const std::string& dir, std::vector<std::string> args, std::vector<std::string> env) {
  const std::string box = dir + "/box.txt";
  std::filesystem::remove(box);
  // A display is named unless the test removes it.
  if (std::find(env.begin(), env.end(), "DISPLAY") == env.end()) env.emplace_back("DISPLAY=:99");
  // SDL's start-up reaches the message bus even with the dummy driver; what
  // that library keeps until exit is not ours (the window tests' suppressions).
  const auto extended = [](const char* name, const std::string& more) {
    const char* had = std::getenv(name);
    return std::string(name) + "=" + (had != nullptr && *had != '\0' ? std::string(had) + ":" : "") + more;
  };
  env.push_back(extended("ASAN_OPTIONS", "fast_unwind_on_malloc=0"));
  env.push_back(extended("LSAN_OPTIONS", std::string("suppressions=") + QG_SOURCE_DIR +
                                             "/tests/support/lsan.supp:print_suppressions=0"));
  env.insert(env.end(), {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "WAYLAND_DISPLAY",
                         "QUINTGR_MESSAGE_BOX_LOG=" + box, "XDG_DATA_HOME=" + dir + "/data"});
  args.insert(args.begin(), e2e::QuintgrPath());
  BoxRun run{e2e::RunCommand(dir, args, env, dir + "/out"), ""};
  if (e2e::FileExists(box)) run.box = e2e::ReadFile(box);
  return run;
}

// A deck cut short, and a points file with one line not used as written.
std::string BrokenGameDir() {
  const std::string dir = e2e::MakeTempDir("message-box");
  std::filesystem::create_directory(dir + "/out");
  e2e::WriteFile(dir + "/cards.tpg", e2e::ReadFile(e2e::DefaultDeckPath()).substr(0, 1000));
  e2e::WriteFile(dir + "/quintgr.ini", "Royal Flush\r\n40 \r\n");
  return dir;
}

TEST(MessageBox, WithoutATerminalTheFatalMessageAndTheWarningsAreShownInABox) {
  const std::string dir = BrokenGameDir();
  const BoxRun headless = Quintgr(dir, {"--headless"}, {"QUINTGR_NO_MESSAGE_BOX"});
  const std::string fatal = "Fatal Error - card file \"cards.tpg\" is not a usable deck: it holds 1000 bytes, 83484 needed";
  const std::string warning =
      "points file \"quintgr.ini\", line 2: \"40 \" has characters after the number (not even a space may follow "
      "it); Royal Flush keeps 35";
  // Headless: the messages on the console and standard error, and no box.
  EXPECT_EQ(headless.result.exitCode, 0);
  EXPECT_EQ(headless.box, "");
  EXPECT_NE(headless.result.err.find(fatal), std::string::npos) << headless.result.err;
  EXPECT_NE(headless.result.err.find("quintgr: " + warning + "\n"), std::string::npos) << headless.result.err;

  // In the window with no terminal: the same end and exit code, and one box.
  const BoxRun window = Quintgr(dir, {"--mute"}, {"QUINTGR_NO_MESSAGE_BOX"});
  EXPECT_EQ(window.result.exitCode, headless.result.exitCode) << window.result.err;
  EXPECT_NE(window.result.err.find(fatal), std::string::npos) << window.result.err;
  EXPECT_EQ(window.box, "error\nQuintagridell\n" + fatal + "\n\n" + warning + "\n\n");

  // The menu's option asks for the box whatever standard error is.
  const BoxRun menu = Quintgr(dir, {"--from-menu"}, {"QUINTGR_NO_MESSAGE_BOX", "DISPLAY"});
  EXPECT_EQ(menu.box, window.box);

  // Never with QUINTGR_NO_MESSAGE_BOX set, nor without a display.
  for (const std::vector<std::string>& env :
       std::vector<std::vector<std::string>>{{"QUINTGR_NO_MESSAGE_BOX=1"}, {"QUINTGR_NO_MESSAGE_BOX", "DISPLAY"}}) {
    const BoxRun quiet = Quintgr(dir, {"--mute"}, env);
    EXPECT_EQ(quiet.result.exitCode, 0);
    EXPECT_EQ(quiet.box, "") << env[0];
  }
}

// The same in a real window under a virtual X server, as from a menu: no
// terminal, a display, the window opened and closed again.
TEST(MessageBox, AWindowRunWithADamagedDeckAsksForTheBoxAndEndsAsBefore) {
  SKIP_WITHOUT_X_TOOLS();
  const std::string dir = BrokenGameDir();
  const e2e::WindowRun run = e2e::RunInWindow(dir, R"sh(
unset QUINTGR_NO_MESSAGE_BOX
export QUINTGR_MESSAGE_BOX_LOG="$DIR/box.txt"
"$QUINTGR" --mute --log="$DIR/log.txt" >"$DIR/out.txt" 2>"$DIR/err.txt"
echo "exit=$?"
)sh");
  EXPECT_EQ(run.driver.out, "exit=0\n") << run.driver.err << run.err;
  EXPECT_TRUE(run.log.starts_with("mode graphics\nmode text\n")) << run.log;
  EXPECT_TRUE(e2e::ReadFile(dir + "/box.txt").starts_with("error\nQuintagridell\nFatal Error - card file"))
      << e2e::ReadFile(dir + "/box.txt");
}

TEST(MessageBox, ManyWarningsAreCutShortInTheBox) {
  // 30 numbers that follow no name: 20 warnings and one that counts the rest.
  const std::string dir = BrokenGameDir();
  std::string stray;
  for (int k = 0; k < 30; ++k) stray += "7\r\n";
  e2e::WriteFile(dir + "/quintgr.ini", stray);
  const BoxRun run = Quintgr(dir, {"--mute"}, {"QUINTGR_NO_MESSAGE_BOX"});
  EXPECT_EQ(e2e::Count(run.result.err, "\nquintgr: points file"), 20) << run.result.err;
  const std::vector<std::string> lines = e2e::SplitLines(run.box);
  ASSERT_EQ(lines.size(), 18u) << run.box;  // kind, title, fatal, a blank, 12 warnings, "more", the end
  EXPECT_EQ(lines[16], "(and 9 more)");
}

TEST(MessageBox, ARunWithNothingToSayShowsNoBox) {
  // A refused replay ends the program before a window with a message: one
  // box; a missing card file too; --help and --games never.
  const std::string dir = e2e::MakeTempDir("message-box-none");
  std::filesystem::create_directory(dir + "/out");
  const BoxRun replay = Quintgr(dir, {"--replay=3"}, {"QUINTGR_NO_MESSAGE_BOX"});
  EXPECT_EQ(replay.result.exitCode, 2);
  EXPECT_TRUE(replay.box.starts_with("error\nQuintagridell\n--replay=3: the game history")) << replay.box;
  const BoxRun missing = Quintgr(dir, {}, {"QUINTGR_NO_MESSAGE_BOX"});
  EXPECT_EQ(missing.result.exitCode, 0);
  EXPECT_EQ(missing.box, "error\nQuintagridell\nFatal Error - card file \"cards.tpg\" not found(?)\n\n");
  for (const char* quiet : {"--help", "--games"}) {
    const BoxRun r = Quintgr(dir, {quiet}, {"QUINTGR_NO_MESSAGE_BOX"});
    EXPECT_EQ(r.result.exitCode, 0) << quiet;
    EXPECT_EQ(r.box, "") << quiet;
  }
}

}  // namespace

// SPDX-License-Identifier: MIT
// The command line of the real program: help, version, bad options and bad
// scripts, the end of a script, and the start-up messages on standard output.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "e2e.h"

namespace {

e2e::RunResult Quintgr(const std::string& dir, std::vector<std::string> args) {
  args.insert(args.begin(), e2e::QuintgrPath());
  return e2e::RunCommand(dir, args);
}

TEST(Cli, HelpAndVersion) {
  const std::string dir = e2e::MakeTempDir("cli-help");
  e2e::RunResult help = Quintgr(dir, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("usage: quintgr", 0), 0u) << help.out;
  for (const char* option : {"--no-mouse", "--mute", "--fullscreen", "--scale=N", "--headless", "--script=FILE",
                             "--clock=", "--dump=DIR", "--log=FILE", "--version"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(help.err, "");
  // It fits a terminal of 80 columns.
  for (const std::string& line : e2e::SplitLines(help.out)) EXPECT_LE(line.size(), 79u) << line;

  e2e::RunResult version = Quintgr(dir, {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  ASSERT_TRUE(version.out.starts_with("quintgr ") && version.out.ends_with("\n")) << version.out;
  const std::string number = version.out.substr(8, version.out.size() - 9);
  // X.Y.Z for the release commit, X.Y.Z+git<yyyymmdd>.<hhmmss>.<hash> after it.
  EXPECT_TRUE(std::regex_match(number, std::regex(R"([0-9]+\.[0-9]+\.[0-9]+(\+git[0-9]{8}\.[0-9]{6}\.[0-9a-f]{10})?)")))
      << version.out;
  EXPECT_EQ(version.err, "");
}

TEST(Cli, RefusedCommandLinesGiveOneLineTheUsageAndWhereToReadMore) {
  const std::string dir = e2e::MakeTempDir("cli-bad");
  struct Case {
    std::vector<std::string> args;
    std::string line;  // what the first line of standard error holds
  };
  const std::vector<Case> cases = {
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--mute=1"}, "option --mute takes no value"},
      {{"--help=yes"}, "option --help takes no value"},
      {{"--headless", "--version=2"}, "option --version takes no value"},
      {{"--scale"}, "option --scale needs a value: --scale=N or --scale N"},
      {{"--scale="}, "option --scale needs a value"},
      {{"--scale", ""}, "option --scale needs a value"},
      {{"--scale=0"}, "bad value for --scale: \"0\""},
      {{"--scale=17"}, "bad value for --scale: \"17\""},
      {{"--scale=2x"}, "bad value for --scale: \"2x\""},
      {{"--scale", "-1"}, "bad value for --scale: \"-1\""},
      {{"--script"}, "option --script needs a value"},
      {{"--dump="}, "option --dump needs a value"},
      {{"--log"}, "option --log needs a value"},
      {{"--deal", "0"}, "bad value for --deal: \"0\""},
      {{"--deal=tomorrow"}, "bad value for --deal: \"tomorrow\""},
      {{"--games=0"}, "bad value for --games: \"0\""},
      {{"--computer=expert"}, "bad value for --computer: \"expert\""},
      // A level after a bare --computer is a card file, as getopt reads it;
      // with no such file the level was meant.
      {{"--computer", "hard"}, "card file \"hard\" not found; did you mean --computer=hard?"},
      {{"--computer", "easy", "quintgr.ini"}, "card file \"easy\" not found; did you mean --computer=easy?"},
      // A value of --replay that begins like a number is read as one.
      {{"--replay=-1"}, "bad value for --replay: \"-1\" (a game number from 1"},
      {{"--replay=0"}, "bad value for --replay: \"0\""},
      {{"--replay=1x"}, "bad value for --replay: \"1x\""},
      {{"--replay", "AAAA"}, "bad value for --replay: "},
      {{"--against=nonsense"}, "bad value for --against: "},
      {{"--replay=1", "--against=x"}, "bad value for --against: "},
      {{"--history=h", "--no-history"}, "--history and --no-history cannot be used together"},
      {{"--clock=1990-06-05"}, "bad value for --clock"},
      {{"--clock=1990-13-01T00:00:00"}, "bad value for --clock"},
      {{"--clock=1990-00-10T00:00:00"}, "bad value for --clock"},
      {{"--clock=1990-02-29T12:00:00"}, "bad value for --clock"},
      {{"--clock=1990-04-31T12:00:00"}, "bad value for --clock"},
      {{"--clock=1990-06-05T24:00:00"}, "bad value for --clock"},
      {{"--clock=1990-06-05T12:60:00"}, "bad value for --clock"},
      {{"--clock=1990-06-05T12:00:60"}, "bad value for --clock"},
      {{"--clock", "1990-06-05 12:00:00"}, "bad value for --clock"},
      {{"--clock=90-06-05T12:00:00"}, "bad value for --clock"},
  };
  for (const Case& c : cases) {
    e2e::RunResult r = Quintgr(dir, c.args);
    const std::string what = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
    EXPECT_EQ(r.exitCode, 2) << what;
    EXPECT_EQ(r.out, "") << what;
    const std::vector<std::string> lines = e2e::SplitLines(r.err);
    ASSERT_EQ(lines.size(), 3u) << what << "\n" << r.err;
    EXPECT_TRUE(lines[0].starts_with("quintgr: " + c.line)) << what << "\n" << r.err;
    EXPECT_TRUE(lines[1].starts_with("usage: quintgr [OPTION]...")) << what << "\n" << r.err;
    EXPECT_EQ(lines[2], "Try 'quintgr --help' for more information.") << what;
  }
}

TEST(Cli, ValuesMayFollowAsTheNextArgument) {
  // With no card file start-up ends at once, naming the card file: a value
  // taken as the card file would be named there.
  const std::string dir = e2e::MakeTempDir("cli-next");
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--scale", "3"}, {"--deal", "5"}, {"--deal", "today"},
                                             {"--history", dir + "/h.games"}, {"--computer=hard", "--deal", "7"}}) {
    e2e::RunResult r = e2e::RunGame(dir, args, "");
    EXPECT_EQ(r.exitCode, 0) << args[0] << "\n" << r.err;
    EXPECT_EQ(r.out, "Fatal Error - card file \"cards.tpg\" not found(?)\n") << args[0];
  }
  // --replay 1 is the last game of the history, which here holds none.
  e2e::RunResult replay = Quintgr(dir, {"--headless", "--history", dir + "/h.games", "--replay", "1"});
  EXPECT_EQ(replay.exitCode, 2);
  EXPECT_NE(replay.err.find("holds 0 games"), std::string::npos) << replay.err;
  e2e::RunResult huge = Quintgr(dir, {"--headless", "--history", dir + "/h.games", "--replay=2147483648"});
  EXPECT_EQ(huge.exitCode, 2);
  EXPECT_NE(huge.err.find("holds 0 games"), std::string::npos) << huge.err;
}

TEST(Cli, ValidClockValuesAreAccepted) {
  // No card file here: start-up ends at once with its message and code 0.
  const std::string dir = e2e::MakeTempDir("cli-clock");
  for (const char* clock : {"1992-02-29T23:59:59", "2000-02-29T00:00:00", "1990-12-31T00:00:00"}) {
    e2e::RunResult r = e2e::RunGame(dir, {std::string("--clock=") + clock}, "");
    EXPECT_EQ(r.exitCode, 0) << clock << "\n" << r.err;
  }
}

TEST(Cli, ScriptErrorsNameTheLine) {
  const std::string dir = e2e::MakeGameDir("cli-script");
  e2e::RunResult r = e2e::RunGame(dir, {}, "# start\nkey Enter\n\nkey Bogus\n");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err.rfind("script:4: ", 0), 0u) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  EXPECT_EQ(r.out, "");

  e2e::RunResult unsafe = e2e::RunGame(dir, {}, "shot ../outside\n");
  EXPECT_EQ(unsafe.exitCode, 2);
  EXPECT_EQ(unsafe.err.rfind("script:1: ", 0), 0u) << unsafe.err;

  e2e::RunResult missing = Quintgr(dir, {"--headless", "--script=" + dir + "/no-such-script.txt"});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("no-such-script.txt"), std::string::npos) << missing.err;

  e2e::RunResult folder = Quintgr(dir, {"--headless", "--script=" + dir});
  EXPECT_EQ(folder.exitCode, 2);
  EXPECT_NE(folder.err.find("(it is a directory)"), std::string::npos) << folder.err;

  // A named pipe nobody writes to is refused after a few seconds, not waited for.
  ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0600), 0);
  e2e::RunResult pipe = Quintgr(dir, {"--headless", "--script=" + dir + "/pipe"});
  EXPECT_EQ(pipe.exitCode, 2);
  EXPECT_NE(pipe.err.find("(it is a pipe that no program writes to)"), std::string::npos) << pipe.err;
}

TEST(Cli, AnUnwritableLogIsABadCommandLine) {
  const std::string dir = e2e::MakeTempDir("cli-log");
  e2e::RunResult r = Quintgr(dir, {"--headless", "--log=" + dir + "/no/such/folder/log.txt"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("log.txt"), std::string::npos) << r.err;
}

TEST(Cli, MissingCardFileIsReportedOnStandardOutput) {
  const std::string dir = e2e::MakeTempDir("cli-nocards");
  e2e::RunResult r = e2e::RunGame(dir, {}, "");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "Fatal Error - card file \"cards.tpg\" not found(?)\n");
  EXPECT_TRUE(r.log.ends_with("exit 0\n")) << r.log;

  // "--" ends the options, so a file name may begin with "--".
  e2e::RunResult named = e2e::RunGame(dir, {"--no-mouse", "--", "--odd.tpg", "score.ini", "extra"}, "");
  EXPECT_EQ(named.exitCode, 0);
  EXPECT_EQ(named.out, "Fatal Error - card file \"--odd.tpg\" not found(?)\n");

  // The first argument not beginning with "--" ends the options too.
  e2e::RunResult positional = e2e::RunGame(dir, {"deck.tpg", "--mute"}, "");
  EXPECT_EQ(positional.exitCode, 0);
  EXPECT_EQ(positional.out, "Fatal Error - card file \"deck.tpg\" not found(?)\n");
}

TEST(Cli, HeadlessOptionsWithoutHeadlessAreIgnored) {
  // Start-up ends before any window is needed when the card file is missing.
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::string dir = e2e::MakeTempDir("cli-window");
  e2e::RunResult r = Quintgr(dir, {"--script=nothing.txt", "--clock=1990-06-05T12:00:00", "--dump=" + dir, "--mute"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "Fatal Error - card file \"cards.tpg\" not found(?)\n");
}

TEST(Cli, TheRunEndsWhenTheScriptCannotAnswer) {
  // Card file present, score-table file missing: the message, then a wait for
  // a key that an empty script never gives.
  const std::string dir = e2e::MakeGameDir("cli-end");
  e2e::RunResult r = e2e::RunGame(dir, {"--clock=1990-06-05T12:00:00"}, "shot waiting\n");
  EXPECT_EQ(r.exitCode, 3) << r.err;
  EXPECT_EQ(r.out.rfind("Error - initialisation file \"quintgr.ini\" not found(?)\n", 0), 0u) << r.out;
  EXPECT_TRUE(r.log.ends_with("end of script\nexit 3\n")) << r.log;
  const std::string screen = e2e::ReadFile(dir + "/waiting.txt");
  EXPECT_EQ(screen.size(), 25u * 81u);
  EXPECT_NE(screen.find("Error - initialisation file \"quintgr.ini\" not found(?)"), std::string::npos) << screen;
  EXPECT_NE(screen.find("press any key . . . "), std::string::npos) << screen;
  EXPECT_TRUE(e2e::FileExists(dir + "/waiting.png"));

  // With no script at all the run ends just the same.
  e2e::RunResult bare = Quintgr(dir, {"--headless", "--log=" + dir + "/bare.txt"});
  EXPECT_EQ(bare.exitCode, 3);
  EXPECT_TRUE(e2e::ReadFile(dir + "/bare.txt").ends_with("end of script\nexit 3\n"));
}

}  // namespace

// SPDX-License-Identifier: MIT
// The command line of the real program: help, version, bad options and bad
// scripts, the end of a script, and the start-up messages on standard output.
#include <gtest/gtest.h>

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
  // X.Y.Z for a tagged release, X.Y.Z+git<yyyymmdd>.<hhmmss>.<hash> between tags.
  EXPECT_TRUE(std::regex_match(number, std::regex(R"([0-9]+\.[0-9]+\.[0-9]+(\+git[0-9]{8}\.[0-9]{6}\.[0-9a-f]{10})?)")))
      << version.out;
  EXPECT_EQ(version.err, "");
}

TEST(Cli, BadOptionsPrintOneErrorLineAndTheUsage) {
  const std::string dir = e2e::MakeTempDir("cli-bad");
  const std::vector<std::vector<std::string>> cases = {
      {"--frobnicate"},
      {"--mute=1"},
      {"--help=yes"},
      {"--scale"},
      {"--scale="},
      {"--scale=0"},
      {"--scale=17"},
      {"--scale=2x"},
      {"--scale=-1"},
      {"--script"},
      {"--dump="},
      {"--log"},
      {"--clock=1990-06-05"},
      {"--clock=1990-13-01T00:00:00"},
      {"--clock=1990-00-10T00:00:00"},
      {"--clock=1990-02-29T12:00:00"},
      {"--clock=1990-04-31T12:00:00"},
      {"--clock=1990-06-05T24:00:00"},
      {"--clock=1990-06-05T12:60:00"},
      {"--clock=1990-06-05T12:00:60"},
      {"--clock=1990-06-05 12:00:00"},
      {"--clock=90-06-05T12:00:00"},
      {"--headless", "--version=2"},
  };
  for (const auto& args : cases) {
    e2e::RunResult r = Quintgr(dir, args);
    EXPECT_EQ(r.exitCode, 2) << args[0];
    EXPECT_EQ(r.out, "") << args[0];
    const std::size_t lineEnd = r.err.find('\n');
    ASSERT_NE(lineEnd, std::string::npos) << args[0];
    EXPECT_EQ(r.err.find("usage: quintgr"), lineEnd + 1) << args[0] << "\n" << r.err;
  }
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

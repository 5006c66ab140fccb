// SPDX-License-Identifier: MIT
// Start-up of the real program, headless: the file names from the command
// line, the messages for a missing card file or points file (on the text
// screen and on standard output), the wait after the second, and the points
// table in force on the rules screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e.h"

namespace {

using e2e::SplitLines;

std::string Padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// The wait after the missing points file ends, then the rules screen is shot
// at the first name prompt.
std::string WaitThenRules(const std::string& endWait) {
  std::string s = "shot waiting\n" + endWait + "\n";
  for (int i = 0; i < 8; ++i) s += "wait 0\n";
  return s + "shot rules\n";
}

TEST(Startup, MissingCardFileEndsTheProgramWithOneLine) {
  const std::string longName(100, 'd');
  struct Case {
    std::vector<std::string> args;
    std::string shown;
  } cases[] = {
      {{}, "cards.tpg"},
      {{"deck.tpg"}, "deck.tpg"},
      {{"--no-mouse", "nothere.tpg", "nothere.ini"}, "nothere.tpg"},  // the points file is not looked at
      {{"sub/cards.tpg", "quintgr.ini", "extra"}, "sub/cards.tpg"},
      {{longName}, longName.substr(0, 80)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const std::string dir = e2e::MakeTempDir("no-cards");
    const e2e::RunResult run = e2e::RunGame(dir, c.args, "");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "Fatal Error - card file \"" + c.shown + "\" not found(?)\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.log, "exit 0\n");
  }
}

TEST(Startup, MissingPointsFileIsReportedAndWaitedFor) {
  struct Case {
    std::vector<std::string> args;
    std::string endWait, shown;
  } cases[] = {
      {{}, "key Space", "quintgr.ini"},
      {{"--no-mouse"}, "key x", "quintgr.ini"},
      {{"--no-mouse", "cards.tpg", "points.ini"}, "key Enter", "points.ini"},
      {{"cards.tpg", "points.ini", "third"}, "click 10 10", "points.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endWait);
    const std::string dir = e2e::MakeGameDir("no-points");
    const e2e::RunResult run = e2e::RunGame(dir, c.args, WaitThenRules(c.endWait));
    // The script ends at the first name prompt.
    EXPECT_EQ(run.exitCode, 3);
    const std::string message = "Error - initialisation file \"" + c.shown + "\" not found(?)";
    EXPECT_EQ(run.out, message + "\npress any key . . . \n");
    EXPECT_EQ(run.log, "mode graphics\nmode text\nend of script\nexit 3\n");

    const std::vector<std::string> waiting = SplitLines(e2e::ReadFile(dir + "/waiting.txt"));
    ASSERT_EQ(waiting.size(), 25u);
    EXPECT_EQ(waiting[0], Padded(message));
    EXPECT_EQ(waiting[1], Padded("press any key . . . "));
    EXPECT_EQ(waiting[2], Padded(""));

    // The built-in points are in force.
    const std::vector<std::string> rules = SplitLines(e2e::ReadFile(dir + "/rules.txt"));
    ASSERT_EQ(rules.size(), 25u);
    EXPECT_TRUE(rules[11].starts_with("║        35   Royal Flush")) << rules[11];
    EXPECT_TRUE(rules[19].starts_with("║         1   1 pair")) << rules[19];
  }
}

TEST(Startup, TwoOrThreeArgumentsNameTheFiles) {
  const std::string dir = e2e::MakeGameDir("arguments");
  std::filesystem::rename(dir + "/cards.tpg", dir + "/deck.tpg");
  e2e::WriteFile(dir + "/points.ini", "Royal Flush\r\n40\r\n  1 pair\r\n2\r\n");
  e2e::WriteFile(dir + "/quintgr.ini", "Royal Flush\r\n99\r\n");
  std::string first;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"deck.tpg", "points.ini"}, {"deck.tpg", "points.ini", "more", "args"}}) {
    const e2e::RunResult run = e2e::RunGame(dir, args, "shot rules\n");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.out, "");
    const std::vector<std::string> rules = SplitLines(e2e::ReadFile(dir + "/rules.txt"));
    ASSERT_EQ(rules.size(), 25u);
    EXPECT_TRUE(rules[11].starts_with("║        40   Royal Flush")) << rules[11];
    EXPECT_TRUE(rules[12].starts_with("║        30   Running Flush")) << rules[12];
    EXPECT_TRUE(rules[19].starts_with("║         2   1 pair")) << rules[19];
    if (first.empty()) {
      first = e2e::ReadFile(dir + "/rules.txt");
    } else {
      EXPECT_EQ(e2e::ReadFile(dir + "/rules.txt"), first);
    }
  }
  // One argument: the card file named, the default points file.
  const e2e::RunResult run = e2e::RunGame(dir, {"deck.tpg"}, "shot rules\n");
  EXPECT_EQ(run.out, "");
  const std::string royal = SplitLines(e2e::ReadFile(dir + "/rules.txt"))[11];
  EXPECT_TRUE(royal.starts_with("║        99   Royal Flush")) << royal;
}

TEST(Startup, APointsFileNotUsedAsWrittenIsReadAsOfOldWithAWarning) {
  const std::string lf = "quintgr: \"quintgr.ini\" has Unix line ends (LF); it is read with DOS line ends "
                         "(CR), so its points may be ignored. Fix: sed -i 's/\\r*$/\\r/' 'quintgr.ini'\n";
  struct Case {
    const char* content;
    std::string warning;
    const char* royal;  // the Royal Flush row of the rules screen
  } cases[] = {
      {"Royal Flush\n99\n1 pair\n2\n", lf, "35"},  // one long line: nothing changes
      {"Royal Flush\r\n99\r\n", "", "99"},
      {"Royal Flush\r99\r", "", "99"},
      {"Royal Flush\r\n99\r\n\n1 pair\r\n2\r\n", lf, "99"},  // one lone LF among CR LF
      {"Royal Flush\r\n99 \r\n",
       "quintgr: points file \"quintgr.ini\", line 2: \"99 \" has characters after the number (not even a space "
       "may follow it); Royal Flush keeps 35\n",
       "35"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    const std::string dir = e2e::MakeGameDir("lf-points");
    e2e::WriteFile(dir + "/quintgr.ini", c.content);
    const e2e::RunResult run = e2e::RunGame(dir, {}, "shot rules\n");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.warning);
    const std::string royal = SplitLines(e2e::ReadFile(dir + "/rules.txt"))[11];
    EXPECT_TRUE(royal.starts_with(std::string("║        ") + c.royal + "   Royal Flush")) << royal;
  }
}

TEST(Startup, LongNamesAreCutToEightyCharacters) {
  // The names are cut before they are looked for, so files under the cut
  // names are found.
  const std::string dir = e2e::MakeGameDir("long-names");
  const std::string cards(90, 'c'), points(85, 'p');
  std::filesystem::rename(dir + "/cards.tpg", dir + "/" + cards.substr(0, 80));
  e2e::WriteFile(dir + "/" + points.substr(0, 80), "Flush\r\n7\r\n");
  const e2e::RunResult run = e2e::RunGame(dir, {cards, points}, "shot rules\n");
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_EQ(run.out, "");
  const std::string flush = SplitLines(e2e::ReadFile(dir + "/rules.txt"))[17];
  EXPECT_TRUE(flush.starts_with("║         7   Flush")) << flush;
}

}  // namespace

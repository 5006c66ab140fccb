// SPDX-License-Identifier: MIT
// The script parser: every event form, the key names, and the errors with
// their line numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/script.h"

using platform::ParseScript;
using platform::ScriptEvent;

namespace {

std::vector<ScriptEvent> MustParse(const std::string& text) {
  std::vector<ScriptEvent> events;
  std::string error;
  EXPECT_TRUE(ParseScript(text, events, error)) << error;
  return events;
}

std::string ErrorOf(const std::string& text) {
  std::vector<ScriptEvent> events;
  std::string error;
  EXPECT_FALSE(ParseScript(text, events, error)) << "accepted: " << text;
  return error;
}

using Codes = std::vector<unsigned char>;

TEST(Script, KeyNamesGiveTheirCodes) {
  struct Case {
    const char* name;
    Codes codes;
  } cases[] = {
      {"a", {'a'}},      {"Y", {'Y'}},         {"#", {'#'}},        {"~", {'~'}},       {"!", {'!'}},
      {"5", {'5'}},      {"Enter", {13}},      {"Esc", {27}},       {"Space", {32}},    {"Backspace", {8}},
      {"Tab", {9}},      {"Up", {0, 72}},      {"Down", {0, 80}},   {"Left", {0, 75}},  {"Right", {0, 77}},
      {"Home", {0, 71}}, {"End", {0, 79}},     {"PgUp", {0, 73}},   {"PgDn", {0, 81}},  {"Ins", {0, 82}},
      {"Del", {0, 83}},  {"F1", {0, 59}},      {"F2", {0, 60}},     {"F5", {0, 63}},    {"F9", {0, 67}},
      {"F10", {0, 68}},  {"enter", {13}},      {"ESC", {27}},
  };
  for (const Case& c : cases) {
    auto events = MustParse(std::string("key ") + c.name + "\n");
    ASSERT_EQ(events.size(), 1u) << c.name;
    EXPECT_EQ(events[0].kind, ScriptEvent::Key) << c.name;
    EXPECT_EQ(events[0].codes, c.codes) << c.name;
    EXPECT_EQ(events[0].line, 1) << c.name;
  }
}

TEST(Script, TypeTakesTheRestOfTheLineInCodePage437) {
  auto events = MustParse("type Zo\xC3\xAB\ntype  two  spaces \ntype\n");
  ASSERT_EQ(events.size(), 2u);  // a bare `type` types nothing
  EXPECT_EQ(events[0].kind, ScriptEvent::Type);
  EXPECT_EQ(events[0].codes, (Codes{'Z', 'o', 0x89}));
  std::string second(events[1].codes.begin(), events[1].codes.end());
  EXPECT_EQ(second, " two  spaces ");
  EXPECT_EQ(events[1].line, 2);

  // Card suits and box drawing have codes of their own.
  events = MustParse("type \xE2\x99\xA5\xE2\x95\x90\n");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].codes, (Codes{3, 0xCD}));
}

TEST(Script, PointerEventsAndClickExpansion) {
  auto events = MustParse(
      "move 10 20\n"
      "down left\n"
      "up right\n"
      "down both\n"
      "click -5 +400\n"
      "click 100 200 right\n");
  ASSERT_EQ(events.size(), 10u);
  EXPECT_EQ(events[0].kind, ScriptEvent::Move);
  EXPECT_EQ(events[0].x, 10);
  EXPECT_EQ(events[0].y, 20);
  EXPECT_EQ(events[1].kind, ScriptEvent::Down);
  EXPECT_EQ(events[1].buttons, 1);
  EXPECT_EQ(events[2].kind, ScriptEvent::Up);
  EXPECT_EQ(events[2].buttons, 2);
  EXPECT_EQ(events[3].buttons, 3);

  const ScriptEvent::Kind clickKinds[] = {ScriptEvent::Move, ScriptEvent::Down, ScriptEvent::Up};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(events[4 + i].kind, clickKinds[i]);
    EXPECT_EQ(events[4 + i].line, 5);
    EXPECT_EQ(events[7 + i].kind, clickKinds[i]);
    EXPECT_EQ(events[7 + i].line, 6);
  }
  EXPECT_EQ(events[4].x, -5);
  EXPECT_EQ(events[4].y, 400);
  EXPECT_EQ(events[5].buttons, 1);
  EXPECT_EQ(events[6].buttons, 1);
  EXPECT_EQ(events[7].x, 100);
  EXPECT_EQ(events[8].buttons, 2);
  EXPECT_EQ(events[9].buttons, 2);
}

TEST(Script, WaitShotCommentsBlankLinesAndCrlf) {
  auto events = MustParse(
      "# a comment\r\n"
      "\r\n"
      "   \t\n"
      "wait 250\r\n"
      "wait 0\n"
      "wait 1000000000\n"
      "shot title-1.screen_A\r\n"
      "key Enter  \n"
      "key a");  // no line end at the end of the file
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].kind, ScriptEvent::Wait);
  EXPECT_EQ(events[0].ms, 250);
  EXPECT_EQ(events[0].line, 4);
  EXPECT_EQ(events[1].ms, 0);
  EXPECT_EQ(events[2].ms, 1000000000);
  EXPECT_EQ(events[3].kind, ScriptEvent::Shot);
  EXPECT_EQ(events[3].name, "title-1.screen_A");
  EXPECT_EQ(events[4].codes, Codes{13});
  EXPECT_EQ(events[5].codes, Codes{'a'});
  EXPECT_EQ(events[5].line, 9);
}

TEST(Script, MalformedLinesNameTheirLine) {
  struct Case {
    const char* script;
    const char* prefix;
  } cases[] = {
      {"jump 3\n", "script:1: "},
      {"key a\n\nkey Foo\n", "script:3: "},
      {"key\n", "script:1: "},
      {"key a b\n", "script:1: "},
      {"key \xC3\xA9\n", "script:1: "},  // not printable ASCII
      {"# x\nmove 1\n", "script:2: "},
      {"move a 2\n", "script:1: "},
      {"move 1 2 3\n", "script:1: "},
      {"move 1.5 2\n", "script:1: "},
      {"move 99999999999 2\n", "script:1: "},
      {"move +-1 2\n", "script:1: "},
      {"down middle\n", "script:1: "},
      {"up\n", "script:1: "},
      {"click 1\n", "script:1: "},
      {"click 1 2 middle\n", "script:1: "},
      {"wait\n", "script:1: "},
      {"wait -1\n", "script:1: "},
      {"wait 1000000001\n", "script:1: "},
      {"wait 10ms\n", "script:1: "},
      {"shot\n", "script:1: "},
      {"shot a b\n", "script:1: "},
      {"type \xE2\x82\xAC\n", "script:1: "},  // the euro sign has no code page 437 code
      {"type \xC3\n", "script:1: "},          // cut-off UTF-8
      {"wait 1\r\nKEY\r\n", "script:2: "},
  };
  for (const Case& c : cases) {
    std::string error = ErrorOf(c.script);
    EXPECT_EQ(error.rfind(c.prefix, 0), 0u) << c.script << " -> " << error;
    EXPECT_GT(error.size(), std::string(c.prefix).size()) << c.script;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.script;
  }
  EXPECT_NE(ErrorOf("type \xE2\x82\xAC\n").find("U+20AC"), std::string::npos);
}

TEST(Script, ShotNamesCannotLeaveTheDumpFolder) {
  const char* bad[] = {"../x", "..", "a..b", ".hidden", "a/b", "/etc/x", "a\\b", "name*", "a:b", "\xC3\xA9"};
  for (const char* name : bad) {
    std::string error = ErrorOf(std::string("shot ") + name + "\n");
    EXPECT_EQ(error.rfind("script:1: ", 0), 0u) << name;
  }
  const char* good[] = {"a", "A9", "x.y", "x-y_z", "board.1.2"};
  for (const char* name : good) {
    auto events = MustParse(std::string("shot ") + name + "\n");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, name);
  }
}

TEST(Script, AFailedParseAddsNoEvents) {
  std::vector<ScriptEvent> events;
  std::string error;
  EXPECT_FALSE(ParseScript("key a\nkey b\nnonsense\n", events, error));
  EXPECT_TRUE(events.empty());
}

}  // namespace

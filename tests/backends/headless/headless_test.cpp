// SPDX-License-Identifier: MIT
// The headless backend driven directly, the way the console and the mouse
// driver call it: when each kind of event applies, how virtual time moves,
// when the run ends, the calendar, and the shot files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/headless.h"
#include "backends/headless/script.h"
#include "e2e.h"
#include "platform/backend.h"
#include "platform/machine.h"
#include "platform/render.h"

using platform::DateTime;
using platform::Machine;
using platform::Request;

namespace {

std::unique_ptr<platform::Backend> Make(const std::string& script, DateTime start = {},
                                        std::string dump = ".") {
  platform::HeadlessConfig config;
  std::string error;
  EXPECT_TRUE(platform::ParseScript(script, config.events, error)) << error;
  config.start = start;
  config.dumpDir = std::move(dump);
  return platform::MakeHeadlessBackend(std::move(config));
}

std::string Keys(const Machine& m) { return std::string(m.keys.begin(), m.keys.end()); }

// What the mouse driver's status query does after asking for input.
void StatusQuery(platform::Backend& b, Machine& m) {
  b.Input(m, Request::MouseStatus);
  m.mouse.changeReported = true;
}

TEST(Headless, KeysWaitForAnEmptyBuffer) {
  auto b = Make("key a\ntype bc\nkey Up\n");
  Machine m;
  m.keys.push_back('x');
  b->Input(m, Request::KeyPoll);
  EXPECT_EQ(Keys(m), "x");
  b->Input(m, Request::KeyRead);  // a key is there: nothing more comes in
  EXPECT_EQ(Keys(m), "x");
  m.keys.clear();
  b->Input(m, Request::KeyPoll);
  EXPECT_EQ(Keys(m), "a");
  m.keys.clear();
  b->Input(m, Request::LineInput);
  EXPECT_EQ(Keys(m), "bc");  // type enters all its characters at once
  m.keys.clear();
  b->Input(m, Request::KeyRead);
  EXPECT_EQ(Keys(m), std::string("\0H", 2));
  EXPECT_TRUE(b->OpenDisplay(m));
}

TEST(Headless, WaitHoldsTheRestBackUntilTheNextRequest) {
  auto b = Make("wait 100\nkey a\nwait 50\nkey b\n");
  Machine m;
  b->Input(m, Request::KeyPoll);
  EXPECT_EQ(b->NowMs(), 110);
  EXPECT_TRUE(m.keys.empty());
  b->Input(m, Request::MouseStatus);
  EXPECT_EQ(Keys(m), "a");  // key a, then wait 50, then stop
  EXPECT_EQ(b->NowMs(), 170);
  m.keys.clear();
  b->Input(m, Request::KeyPoll);
  EXPECT_EQ(Keys(m), "b");
  EXPECT_EQ(b->NowMs(), 180);
}

TEST(Headless, AKeyReadWithNoKeyGoesOnPastWaits) {
  auto b = Make("wait 100\nwait 200\nkey a\nwait 40\nkey b\n");
  Machine m;
  b->Input(m, Request::KeyRead);
  EXPECT_EQ(Keys(m), "a");  // the wait after the key stops: the read has its key
  EXPECT_EQ(b->NowMs(), 340);
  m.keys.clear();
  b->Input(m, Request::LineInput);
  EXPECT_EQ(Keys(m), "b");
  EXPECT_EQ(b->NowMs(), 340);  // reads take no time
}

TEST(Headless, ButtonChangesWaitForAStatusReport) {
  auto b = Make("down left\nup left\ndown right\nkey k\n");
  Machine m;
  StatusQuery(*b, m);
  EXPECT_EQ(m.mouse.buttons, 1);
  m.mouse.changeReported = false;  // as if the program had not asked yet
  b->Input(m, Request::KeyPoll);
  EXPECT_EQ(m.mouse.buttons, 1);
  EXPECT_TRUE(m.keys.empty());  // events stay in order
  StatusQuery(*b, m);           // this query sees the press; the release waits
  EXPECT_EQ(m.mouse.buttons, 1);
  StatusQuery(*b, m);
  EXPECT_EQ(m.mouse.buttons, 0);
  b->Input(m, Request::MouseStatus);
  EXPECT_EQ(m.mouse.buttons, 2);
  EXPECT_FALSE(m.mouse.changeReported);
}

TEST(Headless, AKeyReadTakesButtonChangesThatNoQueryWillReport) {
  auto b = Make("click 30 40\ndown both\nkey k\n");
  Machine m;
  m.mouse.changeReported = false;
  b->Input(m, Request::KeyRead);
  EXPECT_EQ(Keys(m), "k");
  EXPECT_EQ(m.mouse.buttons, 3);
  EXPECT_EQ(m.mouse.x, 30);
  EXPECT_EQ(m.mouse.y, 40);
}

TEST(Headless, MovesClampToTheDriverRange) {
  auto b = Make("move 500 -5\nmove -100 1000\nmove 50 60\n");
  Machine m;
  m.mouse.minX = 10;
  m.mouse.maxX = 100;
  m.mouse.minY = 20;
  m.mouse.maxY = 200;
  const auto before = m.generation;
  b->Input(m, Request::KeyPoll);  // moves never wait: all three apply
  EXPECT_EQ(m.mouse.x, 50);
  EXPECT_EQ(m.mouse.y, 60);
  EXPECT_GT(m.generation, before);

  auto c = Make("move 500 -5\n");
  Machine n;
  n.mouse.minX = 10;
  n.mouse.maxX = 100;
  n.mouse.minY = 20;
  n.mouse.maxY = 200;
  c->Input(n, Request::KeyPoll);
  EXPECT_EQ(n.mouse.x, 100);
  EXPECT_EQ(n.mouse.y, 20);
}

TEST(Headless, WithoutADriverPointerEventsChangeNothing) {
  auto b = Make("click 10 10\ndown right\nmove 1 2\nkey a\n");
  Machine m;
  m.mouse.installed = false;
  m.mouse.changeReported = false;
  b->Input(m, Request::KeyPoll);
  EXPECT_EQ(Keys(m), "a");
  EXPECT_EQ(m.mouse.buttons, 0);
  EXPECT_EQ(m.mouse.x, 320);
  EXPECT_EQ(m.mouse.y, 175);
  EXPECT_FALSE(m.mouse.changeReported);
}

TEST(Headless, PollsAndDelaysMoveVirtualTime) {
  auto b = Make("");
  Machine m;
  m.keys.push_back('q');
  EXPECT_EQ(b->NowMs(), 0);
  b->Input(m, Request::KeyPoll);
  b->Input(m, Request::MouseStatus);
  b->Input(m, Request::KeyPoll);
  EXPECT_EQ(b->NowMs(), 30);
  b->Input(m, Request::KeyRead);
  EXPECT_EQ(b->NowMs(), 30);
  b->Sleep(m, 50);
  EXPECT_EQ(b->NowMs(), 80);
  b->Sleep(m, -5);
  EXPECT_EQ(b->NowMs(), 80);
}

// After the poll that applied the last event (its 10 ms count), 498 more:
// 4.99 s, still running.
void PollAlmostFiveSeconds(platform::Backend& b, Machine& m) {
  for (int i = 0; i < 498; ++i) b.Input(m, Request::KeyPoll);
}

TEST(Headless, PollingGoesOnForFiveSecondsAfterTheLastEvent) {
  auto b = Make("wait 6000\nkey a\n");
  Machine m;
  b->Input(m, Request::KeyPoll);  // a wait longer than 5 s is an event, not idleness
  b->Input(m, Request::KeyPoll);
  EXPECT_EQ(Keys(m), "a");
  EXPECT_EQ(b->NowMs(), 6020);
  PollAlmostFiveSeconds(*b, m);
  EXPECT_EQ(b->NowMs(), 6010 + 4990);
}

TEST(HeadlessDeathTest, FiveSecondsOfPollingEndTheRun) {
  const std::string dir = e2e::MakeTempDir("headless-idle");
  const std::string log = dir + "/log.txt";
  EXPECT_EXIT(
      {
        platform::OpenTranscript(log);
        auto b = Make("key a\n");
        Machine m;
        b->Input(m, Request::KeyPoll);  // applies key a at 0 ms; nobody reads it
        PollAlmostFiveSeconds(*b, m);
        b->Input(m, Request::KeyPoll);
      },
      testing::ExitedWithCode(3), "");
  EXPECT_EQ(e2e::ReadFile(log), "end of script\nexit 3\n");
}

TEST(HeadlessDeathTest, EventsThatCannotApplyDoNotKeepTheRunAlive) {
  EXPECT_EXIT(
      {
        auto b = Make("down left\nup left\n");
        Machine m;
        b->Input(m, Request::KeyPoll);  // the press applies; no query ever reports it
        for (int i = 0; i < 1000; ++i) b->Input(m, Request::KeyPoll);
      },
      testing::ExitedWithCode(3), "");
}

TEST(HeadlessDeathTest, AReadThatWouldWaitEndsTheRunAtOnce) {
  const std::string dir = e2e::MakeTempDir("headless-read");
  const std::string log = dir + "/log.txt";
  EXPECT_EXIT(
      {
        platform::OpenTranscript(log);
        auto b = Make("");
        Machine m;
        b->Input(m, Request::KeyRead);
      },
      testing::ExitedWithCode(3), "");
  EXPECT_EQ(e2e::ReadFile(log), "end of script\nexit 3\n");

  EXPECT_EXIT(
      {
        auto b = Make("key a\nwait 10\nmove 1 1\n");
        Machine m;
        b->Input(m, Request::LineInput);
        m.keys.clear();
        b->Input(m, Request::LineInput);  // only a move is left: no key can come
      },
      testing::ExitedWithCode(3), "");
}

TEST(Headless, TheVirtualClockKeepsTheCalendar) {
  struct Case {
    DateTime start;
    int sleepMs;
    DateTime want;
  } cases[] = {
      {{1990, 6, 5, 23, 59, 59, 50, 0}, 600, {1990, 6, 6, 0, 0, 0, 10, 3}},
      {{1990, 6, 5, 12, 0, 0, 0, 0}, 0, {1990, 6, 5, 12, 0, 0, 0, 2}},
      {{1990, 2, 28, 23, 59, 59, 0, 0}, 1000, {1990, 3, 1, 0, 0, 0, 0, 4}},
      {{1992, 2, 28, 23, 59, 59, 0, 0}, 1000, {1992, 2, 29, 0, 0, 0, 0, 6}},
      {{2000, 2, 28, 23, 0, 0, 0, 0}, 3600000, {2000, 2, 29, 0, 0, 0, 0, 2}},
      {{1900, 2, 28, 23, 0, 0, 0, 0}, 3600000, {1900, 3, 1, 0, 0, 0, 0, 4}},
      {{1990, 4, 30, 23, 59, 59, 99, 0}, 10, {1990, 5, 1, 0, 0, 0, 0, 2}},
      {{1999, 12, 31, 23, 59, 59, 0, 0}, 1000, {2000, 1, 1, 0, 0, 0, 0, 6}},
      {{1990, 1, 1, 0, 0, 0, 0, 0}, 1000000000, {1990, 1, 12, 13, 46, 40, 0, 5}},
  };
  for (const Case& c : cases) {
    auto b = Make("", c.start);
    Machine m;
    b->Sleep(m, c.sleepMs);
    DateTime t = b->Now();
    const DateTime& w = c.want;
    EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second, t.hundredths, t.dayOfWeek}),
              (std::vector<int>{w.year, w.month, w.day, w.hour, w.minute, w.second, w.hundredths, w.dayOfWeek}))
        << c.start.year << "-" << c.start.month << "-" << c.start.day << " + " << c.sleepMs << " ms";
  }
}

TEST(Headless, ShotsWriteThePictureAndInTextModeTheText) {
  const std::string dir = e2e::MakeTempDir("headless-shot");
  auto b = Make("shot text\n", {}, dir);
  Machine m;
  m.text.cells[0].ch = 'Q';
  m.keys.push_back('x');
  b->Input(m, Request::KeyPoll);
  const std::string png = e2e::ReadFile(dir + "/text.png");
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(e2e::ReadFile(dir + "/text.txt"), platform::TextScreenUtf8(m));
  EXPECT_EQ(e2e::ReadFile(dir + "/text.txt").substr(0, 1), "Q");

  auto g = Make("shot board\n", {}, dir);
  m.mode = platform::ScreenMode::Graphics;
  g->Input(m, Request::KeyPoll);
  EXPECT_TRUE(e2e::FileExists(dir + "/board.png"));
  EXPECT_FALSE(e2e::FileExists(dir + "/board.txt"));
}

TEST(Headless, AShotThatCannotBeWrittenIsReportedAndTheRunGoesOn) {
  const std::string dir = e2e::MakeTempDir("headless-badshot");
  auto b = Make("shot x\nkey a\n", {}, dir + "/no/such/folder");
  Machine m;
  testing::internal::CaptureStderr();
  b->Input(m, Request::KeyRead);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Keys(m), "a");
  EXPECT_NE(err.find("x.png"), std::string::npos) << err;
  EXPECT_NE(err.find("x.txt"), std::string::npos) << err;
}

}  // namespace

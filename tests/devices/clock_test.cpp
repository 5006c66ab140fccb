// SPDX-License-Identifier: MIT
// The analog clock on the emulated EGA with the fake backend's clock: the
// face and marks pixel by pixel, the hand tips, which hands an update
// redraws, and the click wait that runs the clock while it polls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "devices/clock.h"
#include "devices/mouse.h"
#include "fixtures.h"
#include "platform/graph.h"
#include "platform/machine.h"

namespace {

using namespace quintgr;

constexpr int kX = 465, kY = 13, kR = 17, kFace = 3, kSecond = 4;

int Pixel(int x, int y) { return platform::TheMachine().gfx.pages[0][static_cast<std::size_t>(y * 640 + x)]; }

// The fake backend, with one key arriving once the virtual time has reached
// a given moment.
class TimedKeyBackend : public testing_support::FakeBackend {
 public:
  std::int64_t keyAtMs = -1;
  std::uint8_t key = 'k';
  int statusQueries = 0;
  void Input(platform::Machine& m, platform::Request why) override {
    FakeBackend::Input(m, why);
    if (why == platform::Request::MouseStatus) ++statusQueries;
    if (keyAtMs >= 0 && nowMs >= keyAtMs) {
      m.keys.push_back(key);
      keyAtMs = -1;
    }
  }
};

struct Redrawn {
  bool minute, hour;
};

class Clock : public ::testing::Test {
 protected:
  void SetUp() override {
    backend_ = &testing_support::InstallGraphicsBackend<TimedKeyBackend>();
    InitClock();
    MouseReset();
    SetColor(1);
  }

  void At(int hour, int minute, int second) {
    backend_->start = platform::DateTime{1990, 6, 5, hour, minute, second, 0, 2};
    backend_->nowMs = 0;
  }

  void Start(bool minuteMarks = false) { StartClock(kX, kY, kR, kFace, kSecond, minuteMarks); }

  // One update at the given time as if the last drawn second differed; tells
  // which of the minute and hour hands it drew.
  Redrawn Update(int hour, int minute, int second) {
    At(hour, minute, second);
    LastSecond = 99;
    LastMinute = 99;
    MinuteHandTip = HandTip{};
    HourHandTip = HandTip{};
    UpdateClock(false);
    return {MinuteHandTip.dx != 1000, HourHandTip.dx != 1000};
  }

  TimedKeyBackend* backend_ = nullptr;
};

TEST_F(Clock, UpdateBeforeStartDrawsNothing) {
  At(10, 20, 15);
  UpdateClock(true);
  UpdateClock(false);
  const auto& page = platform::TheMachine().gfx.pages[0];
  EXPECT_TRUE(std::all_of(page.begin(), page.end(), [](std::uint8_t p) { return p == 0; }));
}

TEST_F(Clock, FaceIsAnEllipseCorrectedForTheAspect) {
  SetColor(kFace);
  FillDisc(kX, kY, kR);
  int minX = 640, maxX = -1, minY = 350, maxY = -1;
  for (int y = 0; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (Pixel(x, y) == 0) continue;
      EXPECT_EQ(Pixel(x, y), kFace);
      minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  }
  EXPECT_EQ(minX, 448);
  EXPECT_EQ(maxX, 482);
  EXPECT_EQ(minY, 1);
  EXPECT_EQ(maxY, 25);
  // Widest through the centre, a short span at the top and bottom.
  EXPECT_EQ(Pixel(448, 13), kFace);
  EXPECT_EQ(Pixel(482, 13), kFace);
  EXPECT_EQ(Pixel(465, 1), kFace);
  EXPECT_EQ(Pixel(448, 1), 0);
  EXPECT_EQ(Pixel(465, 25), kFace);
  EXPECT_EQ(Pixel(448, 25), 0);
}

TEST_F(Clock, HourMarksAndMinuteMarks) {
  At(7, 40, 40);  // all hands point down and left, clear of the marks checked
  Start();
  EXPECT_EQ(Pixel(465, 1), 1);  // 12 o'clock: (465,1)-(465,2)
  EXPECT_EQ(Pixel(465, 2), 1);
  EXPECT_EQ(Pixel(465, 3), kFace);
  EXPECT_EQ(Pixel(482, 13), 1);  // 3 o'clock: (482,13)-(480,13)
  EXPECT_EQ(Pixel(480, 13), 1);
  EXPECT_EQ(Pixel(479, 13), kFace);
  EXPECT_EQ(Pixel(448, 13), 1);  // 9 o'clock mirrors 3
  EXPECT_EQ(Pixel(450, 13), 1);
  EXPECT_EQ(Pixel(482, 14), kFace) << "no minute marks";

  InitClock();
  Start(true);
  EXPECT_EQ(Pixel(482, 14), 1) << "the mark one minute past 3 o'clock";
  EXPECT_EQ(Pixel(481, 14), 1);
  EXPECT_EQ(Pixel(480, 14), kFace);
}

TEST_F(Clock, HandTipsAtTheExampleTimes) {
  const struct {
    int hour, minute, second;
    HandTip minute_tip, hour_tip, second_tip;
  } cases[] = {
      {3, 0, 20, {0, -10}, {9, 0}, {12, 5}},
      {6, 0, 20, {0, -10}, {0, 7}, {12, 5}},
      {9, 15, 40, {14, 0}, {-9, -1}, {-12, 5}},
      {12, 30, 50, {0, 10}, {2, -6}, {-12, -5}},
      {1, 45, 20, {-14, 0}, {7, -4}, {12, 5}},
      {2, 10, 15, {12, -5}, {8, -3}, {14, 0}},
  };
  for (const auto& c : cases) {
    SetUp();
    At(c.hour, c.minute, c.second);
    Start();
    EXPECT_EQ(MinuteHandTip.dx, c.minute_tip.dx) << c.hour << ":" << c.minute;
    EXPECT_EQ(MinuteHandTip.dy, c.minute_tip.dy) << c.hour << ":" << c.minute;
    EXPECT_EQ(HourHandTip.dx, c.hour_tip.dx) << c.hour << ":" << c.minute;
    EXPECT_EQ(HourHandTip.dy, c.hour_tip.dy) << c.hour << ":" << c.minute;
    EXPECT_EQ(SecondHandTip.dx, c.second_tip.dx) << c.second;
    EXPECT_EQ(SecondHandTip.dy, c.second_tip.dy) << c.second;
    EXPECT_EQ(Pixel(kX + c.minute_tip.dx, kY + c.minute_tip.dy), 1);
    EXPECT_EQ(Pixel(kX + c.hour_tip.dx, kY + c.hour_tip.dy), 1);
    EXPECT_EQ(GetColor(), 1);
  }
}

TEST_F(Clock, DrawHandErasesTheOldLineInTheFaceColour) {
  At(0, 0, 0);
  Start();
  HandTip tip;
  DrawHand(15, 14, 5, tip);
  EXPECT_EQ(Pixel(479, 13), 5);
  EXPECT_EQ(GetColor(), 5);
  DrawHand(45, 14, 5, tip);
  EXPECT_EQ(Pixel(479, 13), kFace);
  EXPECT_EQ(Pixel(472, 13), kFace);
  EXPECT_EQ(Pixel(451, 13), 5);
}

TEST_F(Clock, MinuteAndHourHandsAreRedrawnNearTheSecondHand) {
  At(0, 0, 0);
  Start();
  const Redrawn at21015 = Update(2, 10, 15);  // minute 2 < 15 < 18; hour t = 10, 2 < 15 < 18
  EXPECT_TRUE(at21015.minute);
  EXPECT_TRUE(at21015.hour);
  EXPECT_EQ(LastMinute, 10u);
  const Redrawn at102015 = Update(10, 20, 15);  // minute 12 < 15 < 28; hour t = 51
  EXPECT_TRUE(at102015.minute);
  EXPECT_FALSE(at102015.hour);
  const Redrawn at31740 = Update(3, 17, 40);  // hour t = 16, 8 < 17 < 24
  EXPECT_FALSE(at31740.minute);
  EXPECT_TRUE(at31740.hour) << "the minute hand near the hour hand";

  for (int second = 0; second <= 12; ++second) {
    EXPECT_EQ(Update(4, 3, second).minute, second <= 10) << "minute 3, second " << second;
  }
  const Redrawn at5802 = Update(4, 58, 2);
  EXPECT_FALSE(at5802.minute) << "no wrap-around at 60";
  EXPECT_EQ(LastMinute, 99u) << "the minute is noted only when its hand is drawn";
  EXPECT_TRUE(Update(4, 58, 0).minute) << "second 0 always draws the minute hand";
}

TEST_F(Clock, AnUpdateDrawsUnlessBothSecondAndMinuteMatch) {
  At(10, 20, 15);
  Start();
  SecondHandTip = HandTip{};
  UpdateClock(false);
  EXPECT_EQ(SecondHandTip.dx, 1000) << "same second and minute: nothing drawn";
  LastMinute = 19;  // a new minute whose hand is not drawn yet
  UpdateClock(false);
  EXPECT_EQ(SecondHandTip.dx, 14) << "the second hand is drawn again";
  EXPECT_EQ(LastSecond, 15u);
}

TEST_F(Clock, ClickWaitEndsOnAKeyWithItsCode) {
  const struct {
    std::deque<std::uint8_t> keys;
    std::uint8_t lastKey;
  } cases[] = {
      {{'a'}, 'a'},
      {{0, 72}, 72},         // an arrow key gives its second code
      {{'a', 'b'}, 'b'},     // a is lost
      {{'a', 'b', 'c'}, 'b'},
  };
  for (const auto& c : cases) {
    SetUp();
    At(10, 20, 15);
    Start();
    platform::TheMachine().mouse.x = 300;
    platform::TheMachine().mouse.y = 100;
    platform::TheMachine().keys = c.keys;  // pressed during the first 200 ms
    int x = -1, y = -1, left = -1, right = -1;
    std::uint8_t key = 0;
    ClickWait(x, y, left, right, key);
    EXPECT_EQ(key, c.lastKey);
    EXPECT_EQ(backend_->statusQueries, 1) << "the wait ends after its first pass";
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 100);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 0);
    EXPECT_EQ(GetColor(), 1);
    EXPECT_EQ(platform::TheMachine().mouse.showCount, -1) << "the pointer is hidden again";
  }
}

TEST_F(Clock, ClickWaitEndsOnAButtonWithNoKey) {
  const struct {
    int mask, left, right;
  } cases[] = {{1, 1, 0}, {2, 0, 1}, {3, 1, 1}};
  for (const auto& c : cases) {
    SetUp();
    At(10, 20, 15);
    Start();
    platform::TheMachine().mouse.buttons = c.mask;
    int x = -1, y = -1, left = -1, right = -1;
    std::uint8_t key = 0;
    ClickWait(x, y, left, right, key);
    EXPECT_EQ(key, kNoKey);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);
    EXPECT_EQ(x, 320);
  }
}

TEST_F(Clock, ClickWaitRunsTheClockUntilAKeyArrives) {
  At(10, 20, 15);
  Start(false);
  EXPECT_EQ(Pixel(479, 13), kSecond);  // second 15
  backend_->keyAtMs = 3200;
  platform::TheMachine().mouse.buttons = 4;  // a third button: no click
  int x = 0, y = 0, left = 0, right = 0;
  std::uint8_t key = 0;
  ClickWait(x, y, left, right, key);
  EXPECT_EQ(key, 'k');
  EXPECT_EQ(left, 0) << "a third button on the first query reads as no button";
  EXPECT_EQ(LastSecond, 18u);
  EXPECT_EQ(SecondHandTip.dx, 13);
  EXPECT_EQ(SecondHandTip.dy, 3);
  EXPECT_EQ(Pixel(478, 16), kSecond);
  EXPECT_EQ(Pixel(479, 13), kFace) << "the old second hand is erased";
  EXPECT_EQ(GetColor(), 1);
}

TEST_F(Clock, ClickWaitWithoutADriverEndsOnlyThroughAKey) {
  At(10, 20, 15);
  Start();
  platform::TheMachine().mouse.installed = false;
  platform::TheMachine().mouse.buttons = 1;
  backend_->keyAtMs = 1500;
  int x = -1, y = -1, left = -1, right = -1;
  std::uint8_t key = 0;
  ClickWait(x, y, left, right, key);
  EXPECT_EQ(key, 'k');
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 0);
  EXPECT_GE(backend_->nowMs, 1500);
  EXPECT_EQ(LastSecond, 16u) << "the clock runs in the end notice without a mouse";
}

}  // namespace

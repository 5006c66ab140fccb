// SPDX-License-Identifier: MIT
// The analog clock in the real program, headless: the hands at the example
// times as the board is drawn, the second hand moving while a mouse turn
// waits, and the clock standing still in keyboard turns until the end
// notice runs it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e.h"

namespace {

constexpr int kCentreX = 465, kCentreY = 13;
constexpr int kFace = 3, kHands = 1, kSecondHand = 4;

// The clock's square, row by row.
std::vector<int> ClockArea(const e2e::Shot& shot) {
  std::vector<int> area;
  for (int y = 0; y <= 26; ++y) {
    for (int x = 446; x <= 484; ++x) area.push_back(shot.At(x, y));
  }
  return area;
}

const char* const kNames = "type Ann\nkey Enter\ntype Bob\nkey Enter\n";

struct Tip {
  int dx, dy;
};

// The tip of a hand stands at centre + tip in the hand's colour.
::testing::AssertionResult HandAt(const e2e::Shot& s, Tip tip, int colour) {
  const int x = kCentreX + tip.dx, y = kCentreY + tip.dy;
  if (s.At(x, y) != colour) return ::testing::AssertionFailure() << "tip (" << x << "," << y << ") is " << s.At(x, y);
  return ::testing::AssertionSuccess();
}

TEST(ClockE2e, HandsAtTheExampleTimes) {
  const struct {
    const char* clock;
    Tip second, minute, hour;
  } cases[] = {
      {"1990-06-05T02:10:15", {14, 0}, {12, -5}, {8, -3}},
      {"1990-06-05T10:20:15", {14, 0}, {12, 5}, {-7, -4}},
      {"1990-06-05T16:03:05", {7, -9}, {4, -10}, {8, 3}},
      {"1990-06-05T04:58:02", {3, -10}, {-3, -10}, {5, 6}},
      {"1990-06-05T03:00:20", {12, 5}, {0, -10}, {9, 0}},
      {"1990-06-05T18:30:45", {-14, 0}, {0, 10}, {0, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clock);
    const std::string dir = e2e::MakeGameDirWithPoints("clock-times");
    const e2e::RunResult run =
        e2e::RunGame(dir, {std::string("--clock=") + c.clock}, std::string(kNames) + "wait 1\nshot board\nkey Esc\n");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.log;
    const e2e::Shot board = e2e::LoadShot(dir + "/board.png");
    ASSERT_EQ(board.error, "");
    EXPECT_TRUE(HandAt(board, c.second, kSecondHand));
    EXPECT_TRUE(HandAt(board, c.minute, kHands));
    EXPECT_TRUE(HandAt(board, c.hour, kHands));
    // The face, its 12 and 3 o'clock marks, and nothing beyond its edge.
    EXPECT_EQ(board.At(465, 1), kHands);
    EXPECT_EQ(board.At(482, 13), kHands);
    EXPECT_EQ(board.At(483, 13), 1);
    EXPECT_EQ(board.At(465, 0), 1);
    EXPECT_EQ(board.At(452, 20), kFace);
  }
}

TEST(ClockE2e, TheSecondHandMovesWhileAMouseTurnWaits) {
  const std::string dir = e2e::MakeGameDirWithPoints("clock-mouse");
  const e2e::RunResult run = e2e::RunGame(dir, {"--clock=1990-06-05T02:10:15"},
                                          std::string(kNames) + "wait 1\nshot before\nwait 5000\nshot after\nkey Esc\n");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.log;
  const e2e::Shot before = e2e::LoadShot(dir + "/before.png");
  const e2e::Shot after = e2e::LoadShot(dir + "/after.png");
  ASSERT_EQ(before.error, "");
  ASSERT_EQ(after.error, "");
  EXPECT_TRUE(HandAt(before, {14, 0}, kSecondHand));
  // Five seconds on: second 20, the old line erased to the face.
  EXPECT_TRUE(HandAt(after, {12, 5}, kSecondHand));
  EXPECT_EQ(after.At(479, 13), kFace);
  EXPECT_TRUE(HandAt(after, {12, -5}, kHands));
  EXPECT_TRUE(HandAt(after, {8, -3}, kHands));
}

TEST(ClockE2e, InKeyboardPlayOnlyTheEndNoticeRunsTheClock) {
  const std::string dir = e2e::MakeGameDirWithPoints("clock-keys");
  std::string script = std::string(kNames) + "wait 1\nshot board\n";
  for (int k = 0; k < 25; ++k) {
    if (k == 12) script += "wait 5000\nshot middle\n";
    script += e2e::PlaceByKeys(k % 5 + 1, k / 5 + 1) + e2e::PlaceByKeys(5 - k % 5, 5 - k / 5);
  }
  // In the end notice: a shot, three seconds, a second shot, then Space.
  // The click wait's first status query takes the second wait, so the shot
  // comes at the key test after the clock's update; the same after the three seconds.
  script += "wait 1\nwait 1\nshot notice1\nwait 3000\nwait 1\nshot notice2\nkey Space\n";
  for (int i = 0; i < 8; ++i) script += "wait 1\n";
  script += "shot panel\nkey n\n";
  const e2e::RunResult run = e2e::RunGame(dir, {"--no-mouse", "--clock=1990-06-05T02:10:15"}, script);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.log;

  const e2e::Shot board = e2e::LoadShot(dir + "/board.png");
  const e2e::Shot middle = e2e::LoadShot(dir + "/middle.png");
  const e2e::Shot notice1 = e2e::LoadShot(dir + "/notice1.png");
  const e2e::Shot notice2 = e2e::LoadShot(dir + "/notice2.png");
  const e2e::Shot panel = e2e::LoadShot(dir + "/panel.png");
  for (const e2e::Shot* shot : {&board, &middle, &notice1, &notice2, &panel}) ASSERT_EQ(shot->error, "");
  EXPECT_TRUE(HandAt(board, {14, 0}, kSecondHand));
  EXPECT_EQ(ClockArea(middle), ClockArea(board)) << "five seconds in keyboard turns do not move it";
  // The notice's first pass brings the clock to second 20; three seconds of
  // its wait later the hand stands at 23.
  EXPECT_TRUE(HandAt(notice1, {12, 5}, kSecondHand));
  EXPECT_EQ(notice1.At(479, 13), kFace);
  EXPECT_TRUE(HandAt(notice2, {9, 8}, kSecondHand));
  EXPECT_EQ(notice2.At(477, 18), kFace);
  EXPECT_EQ(panel.At(319, 94), 3) << "the high-score panel follows";
}

}  // namespace

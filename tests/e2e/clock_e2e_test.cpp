// The analog clock in the real program, headless: the hands at the example
// times as the board is drawn, the second hand moving while a mouse turn
// waits, and the clock standing still in keyboard turns until the end
// notice runs it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e.h"
#include "platform/png_io.h"
#include "platform/render.h"

namespace {

constexpr int kCentreX = 465, kCentreY = 13;
constexpr int kFace = 3, kHands = 1, kSecondHand = 4;

std::string GameDir(const std::string& tag) {
  const std::string dir = e2e::MakeGameDir(tag);
  e2e::WriteFile(dir + "/quintgr.ini", e2e::ReadFile(std::string(QG_SOURCE_DIR) + "/data/quintgr.ini"));
  return dir;
}

// A shot read back as palette indexes (-1 for any other colour).
struct Shot {
  std::vector<int> index;
  int At(int x, int y) const { return index[static_cast<std::size_t>(y * 640 + x)]; }
  std::vector<int> ClockArea() const {
    std::vector<int> area;
    for (int y = 0; y <= 26; ++y) {
      for (int x = 446; x <= 484; ++x) area.push_back(At(x, y));
    }
    return area;
  }
};

::testing::AssertionResult Load(const std::string& path, Shot& shot) {
  platform::RgbImage image;
  std::string error;
  if (!platform::ReadRgbPng(path, image, error)) return ::testing::AssertionFailure() << path << ": " << error;
  if (image.width != 640 || image.height != 350) return ::testing::AssertionFailure() << path << ": size";
  shot.index.clear();
  for (const platform::Rgb& p : image.pixels) {
    int found = -1;
    for (int c = 0; c < 16; ++c) {
      const platform::Rgb& q = platform::kEgaPalette[static_cast<std::size_t>(c)];
      if (p.r == q.r && p.g == q.g && p.b == q.b) found = c;
    }
    shot.index.push_back(found);
  }
  return ::testing::AssertionSuccess();
}

const char* const kNames = "type Ann\nkey Enter\ntype Bob\nkey Enter\n";

struct Tip {
  int dx, dy;
};

// The tip of a hand stands at centre + tip in the hand's colour.
::testing::AssertionResult HandAt(const Shot& s, Tip tip, int colour) {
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
    const std::string dir = GameDir("clock-times");
    const e2e::RunResult run =
        e2e::RunGame(dir, {std::string("--clock=") + c.clock}, std::string(kNames) + "wait 1\nshot board\nkey Esc\n");
    ASSERT_EQ(run.exitCode, 0) << run.err << run.log;
    Shot board;
    ASSERT_TRUE(Load(dir + "/board.png", board));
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
  const std::string dir = GameDir("clock-mouse");
  const e2e::RunResult run = e2e::RunGame(dir, {"--clock=1990-06-05T02:10:15"},
                                          std::string(kNames) + "wait 1\nshot before\nwait 5000\nshot after\nkey Esc\n");
  ASSERT_EQ(run.exitCode, 0) << run.err << run.log;
  Shot before, after;
  ASSERT_TRUE(Load(dir + "/before.png", before));
  ASSERT_TRUE(Load(dir + "/after.png", after));
  EXPECT_TRUE(HandAt(before, {14, 0}, kSecondHand));
  // Five seconds on: second 20, the old line erased to the face.
  EXPECT_TRUE(HandAt(after, {12, 5}, kSecondHand));
  EXPECT_EQ(after.At(479, 13), kFace);
  EXPECT_TRUE(HandAt(after, {12, -5}, kHands));
  EXPECT_TRUE(HandAt(after, {8, -3}, kHands));
}

// Keys that move the keyboard cursor from the centre cell to (column, row)
// and place the card there.
std::string PlaceByKeys(int column, int row) {
  std::string keys;
  for (int c = 3; c < column; ++c) keys += "key Right\n";
  for (int c = 3; c > column; --c) keys += "key Left\n";
  for (int r = 3; r < row; ++r) keys += "key Down\n";
  for (int r = 3; r > row; --r) keys += "key Up\n";
  return keys + "key Enter\n";
}

TEST(ClockE2e, InKeyboardPlayOnlyTheEndNoticeRunsTheClock) {
  const std::string dir = GameDir("clock-keys");
  std::string script = std::string(kNames) + "wait 1\nshot board\n";
  for (int k = 0; k < 25; ++k) {
    if (k == 12) script += "wait 5000\nshot middle\n";
    script += PlaceByKeys(k % 5 + 1, k / 5 + 1) + PlaceByKeys(5 - k % 5, 5 - k / 5);
  }
  // In the end notice: a shot, three seconds, a second shot, then Space.
  script += "wait 1\nshot notice1\nwait 3000\nshot notice2\nkey Space\n";
  for (int i = 0; i < 8; ++i) script += "wait 1\n";
  script += "shot panel\nkey n\n";
  const e2e::RunResult run = e2e::RunGame(dir, {"--no-mouse", "--clock=1990-06-05T02:10:15"}, script);
  ASSERT_EQ(run.exitCode, 0) << run.err << run.log;

  Shot board, middle, notice1, notice2, panel;
  ASSERT_TRUE(Load(dir + "/board.png", board));
  ASSERT_TRUE(Load(dir + "/middle.png", middle));
  ASSERT_TRUE(Load(dir + "/notice1.png", notice1));
  ASSERT_TRUE(Load(dir + "/notice2.png", notice2));
  ASSERT_TRUE(Load(dir + "/panel.png", panel));
  EXPECT_TRUE(HandAt(board, {14, 0}, kSecondHand));
  EXPECT_EQ(middle.ClockArea(), board.ClockArea()) << "five seconds in keyboard turns do not move it";
  // The notice's first pass brings the clock to second 20; three seconds of
  // its wait later the hand stands at 23.
  EXPECT_TRUE(HandAt(notice1, {12, 5}, kSecondHand));
  EXPECT_EQ(notice1.At(479, 13), kFace);
  EXPECT_TRUE(HandAt(notice2, {9, 8}, kSecondHand));
  EXPECT_EQ(notice2.At(477, 18), kFace);
  EXPECT_EQ(panel.At(319, 94), 3) << "the high-score panel follows";
}

}  // namespace

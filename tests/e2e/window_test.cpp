// SPDX-License-Identifier: MIT
// The real window under a virtual X server: keys typed through the X
// keyboard (xdotool), clicks through the X pointer, screenshots of the
// window compared with headless shots of the same moment, and the window's
// close button. Skipped when xvfb-run, xdotool, ImageMagick's import or
// python3 (which sends the close request) is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "backends/headless/png_io.h"
#include "e2e.h"
#include "platform/app_icon.h"
#include "window_driver.h"

namespace {

using e2e::Box;
using e2e::CompareWithHeadless;
using e2e::Count;
using e2e::RunInWindow;
using e2e::WindowRun;

// A keyboard game typed into the window: the names (one with a letter beyond
// ASCII), the first turn of both players (the second one's cursor going
// round with the arrows and a keypad arrow), then on the second turn keys
// that do nothing in a turn, each refused with a beep, and a refused Enter.
// The text screen and the board must look exactly as in a headless run of
// the same keys, apart from what depends on the deal and the clock; closing
// the window then ends the program with code 0 and writes no high scores.
TEST(Window, KeyboardGameLooksLikeTheHeadlessRun) {
  SKIP_WITHOUT_X_TOOLS();
  const std::string dir = e2e::MakeGameDirWithPoints("window-keys");
  // A bare environment has the C locale; the letter beyond ASCII must arrive all the same.
  const WindowRun run = RunInWindow(dir, R"sh(
export LC_ALL=C
unset LANG LANGUAGE
start --no-mouse --mute
xdotool type --delay 120 'Zoë'
xdotool key Return
xdotool type --delay 120 'Max'
shoot wtext
for i in 1 2 3 4 5 6 7 8; do import -window "$WID" "$DIR/blink$i.png"; sleep 0.1; done
xdotool key Return
waitlog 2 '^mode graphics'
xdotool key Return
xdotool key --delay 50 Up Left Down Right KP_Right Return
xdotool key --delay 50 Home End Prior Next Insert Delete F1 F10 Tab BackSpace Return
waitlog 11 '^beep'
shoot wboard
finish
)sh");
  ASSERT_TRUE(run.driver.out.ends_with("exit=0\n")) << run.driver.out << run.driver.err << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Count(run.log, "beep\n"), 11) << run.log;
  EXPECT_TRUE(run.log.ends_with("beep\nexit 0\n")) << run.log;
  EXPECT_FALSE(e2e::FileExists(dir + "/quintgr.hi"));
  EXPECT_FALSE(e2e::FileExists(dir + "/audio.raw")) << "--mute opened the sound device";

  const std::string ref = e2e::MakeGameDirWithPoints("window-keys-headless");
  const e2e::RunResult headless = e2e::RunGame(ref, {"--no-mouse", "--clock=1990-06-05T12:00:00"},
                                               "type Zoë\nkey Enter\ntype Max\nkey Enter\nshot text\n"
                                               "key Enter\nkey Right\nkey Enter\nkey Enter\nshot board\n");
  ASSERT_EQ(headless.exitCode, 3) << headless.err;

  // The text cursor blinks in the window after "Max" (column 44, row 23).
  const Box cursor{43 * 8, 22 * 14, 44 * 8 - 1, 23 * 14 - 1};
  EXPECT_EQ(CompareWithHeadless(dir + "/wtext.png", ref + "/text.png", {cursor}), "");
  // It is the underline of the last two scan lines in the cell's light grey,
  // seen in some shots and not in others.
  int on = 0, off = 0;
  for (int i = 1; i <= 8; ++i) {
    const std::string shot = dir + "/blink" + std::to_string(i) + ".png";
    EXPECT_EQ(CompareWithHeadless(shot, ref + "/text.png", {cursor}), "") << shot;
    platform::RgbImage image;
    std::string error;
    ASSERT_TRUE(platform::ReadRgbPng(shot, image, error)) << error;
    std::string rows;
    for (int line = 0; line < 14; ++line) {
      const int y = cursor.y1 + line;
      int grey = 0;
      for (int x = cursor.x1; x <= cursor.x2; ++x) {
        const platform::Rgb p = image.pixels[static_cast<std::size_t>(((2 * y + 1) * 480 / 700) * 640 + x)];
        grey += p.r == 0xAA && p.g == 0xAA && p.b == 0xAA;
      }
      rows += grey == 8 ? '#' : grey == 0 ? '.' : '?';
    }
    if (rows == "............##") {
      ++on;
    } else {
      EXPECT_EQ(rows, "..............") << shot;
      ++off;
    }
  }
  EXPECT_GT(on, 0);
  EXPECT_GT(off, 0);

  // The cards come from a deal that depends on the time, and the clock stands
  // at the time the board was drawn.
  const std::vector<Box> dealAndClock = {
      {295, 146, 344, 200},  // the current card
      {117, 152, 166, 206},  // player 1's card, cell (3, 3), under the cursor
      {523, 152, 572, 206},  // player 2's card, cell (4, 3)
      {446, 0, 484, 27},     // the clock
  };
  EXPECT_EQ(CompareWithHeadless(dir + "/wboard.png", ref + "/board.png", dealAndClock), "");
}

// The sound the window played: SDL's disk driver writes it to audio.raw as
// 16-bit mono samples at 44100 Hz. A run is a stretch of one frequency;
// silence of 5 ms or more separates sounds.
struct ToneRun {
  double hz;
  double ms;
  bool afterSilence;
};

std::vector<ToneRun> ToneRuns(const std::vector<std::int16_t>& samples) {
  std::vector<ToneRun> runs;
  constexpr double kRate = 44100;
  std::size_t i = 0;
  bool silence = true;
  while (i < samples.size()) {
    std::size_t zeros = 0;
    while (i < samples.size() && samples[i] == 0) ++i, ++zeros;
    if (zeros >= 220) silence = true;
    // The half periods of this sound, until the next long silence.
    std::vector<std::size_t> crossings;
    int sign = 0;
    std::size_t quiet = 0;
    for (; i < samples.size() && quiet < 220; ++i) {
      const int s = samples[i] > 0 ? 1 : samples[i] < 0 ? -1 : 0;
      quiet = s == 0 ? quiet + 1 : 0;
      if (s != 0 && s != sign) {
        if (sign != 0) crossings.push_back(i);
        sign = s;
      }
    }
    for (std::size_t k = 1; k < crossings.size();) {
      const double half = static_cast<double>(crossings[k] - crossings[k - 1]);
      std::size_t end = k + 1;
      double sum = half;
      while (end < crossings.size()) {
        const double next = static_cast<double>(crossings[end] - crossings[end - 1]);
        if (std::abs(next - sum / static_cast<double>(end - k)) > 0.15 * next) break;
        sum += next;
        ++end;
      }
      // A change of frequency keeps the phase, so one half period between two
      // tones may have a length of its own; that is no tone.
      if (end - k > 1) {
        const double meanHalf = sum / static_cast<double>(end - k);
        runs.push_back({kRate / (2 * meanHalf), sum / kRate * 1000, silence});
        silence = false;
      }
      k = end;
    }
  }
  return runs;
}

std::string Describe(const std::vector<ToneRun>& runs) {
  std::ostringstream s;
  for (const ToneRun& r : runs) s << (r.afterSilence ? " |" : "") << " " << int(r.hz) << "Hz/" << int(r.ms) << "ms";
  return s.str();
}

// A whole keyboard game in the window, heard through the sound device: a
// refused Enter beeps, the end notice plays its three tones (500, 1100 and
// 900 Hz, 50 ms each), the high scores are written, and "Play again ?"
// answered n ends the program with code 0.
TEST(Window, AWholeGameWithItsSounds) {
  SKIP_WITHOUT_X_TOOLS();
  const std::string dir = e2e::MakeGameDirWithPoints("window-game");
  // Both players fill the grid in the same order, the centre first; before
  // the first player's last card, an Enter on the taken centre is refused.
  std::vector<std::pair<int, int>> cells = {{3, 3}};
  for (int row = 1; row <= 5; ++row) {
    for (int column = 1; column <= 5; ++column) {
      if (column != 3 || row != 3) cells.emplace_back(column, row);
    }
  }
  std::string keys;
  for (std::size_t turn = 0; turn < cells.size(); ++turn) {
    if (turn + 1 == cells.size()) keys += " Return";
    const std::string place = e2e::XKeysToPlace(cells[turn].first, cells[turn].second);
    keys += place + place;
  }
  const WindowRun run = RunInWindow(dir, R"sh(
start --no-mouse
xdotool type --delay 60 'Ann'
xdotool key Return
xdotool type --delay 60 'Bob'
xdotool key Return
waitlog 2 '^mode graphics'
xdotool key --delay 30 )sh" + keys + R"sh(
waitlog 1 '^tone 900 '
xdotool key Return
waitfile "$DIR/quintgr.hi"
sleep 0.3
xdotool type n
waitexit
)sh");
  ASSERT_TRUE(run.driver.out.ends_with("exit=0\n")) << run.driver.out << run.driver.err << run.err << run.log;
  EXPECT_EQ(Count(run.log, "beep\n"), 1) << run.log;
  EXPECT_NE(run.log.find("tone 500 "), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("tone 1100 "), std::string::npos) << run.log;
  EXPECT_TRUE(run.log.ends_with("mode text\nexit 0\n")) << run.log;
  const std::string scores = e2e::ReadFile(dir + "/quintgr.hi");
  EXPECT_NE(scores.find("Ann"), std::string::npos) << scores;
  EXPECT_NE(scores.find("Bob"), std::string::npos) << scores;

  const std::string raw = e2e::ReadFile(dir + "/audio.raw");
  std::vector<std::int16_t> samples(raw.size() / 2);
  std::memcpy(samples.data(), raw.data(), samples.size() * 2);
  const std::vector<ToneRun> runs = ToneRuns(samples);
  ASSERT_EQ(runs.size(), 4u) << Describe(runs);
  const struct {
    double hz, minMs, maxMs;
    bool afterSilence;
  } expected[] = {{896, 55, 95, true}, {500, 25, 80, true}, {1100, 25, 80, false}, {900, 25, 80, false}};
  for (std::size_t k = 0; k < runs.size(); ++k) {
    EXPECT_NEAR(runs[k].hz, expected[k].hz, expected[k].hz * 0.05) << Describe(runs);
    EXPECT_GE(runs[k].ms, expected[k].minMs) << Describe(runs);
    EXPECT_LE(runs[k].ms, expected[k].maxMs) << Describe(runs);
    EXPECT_EQ(runs[k].afterSilence, expected[k].afterSilence) << Describe(runs);
  }

  // No clicks: every sound fades in and out over a few milliseconds.
  std::int16_t peak = 0;
  for (std::int16_t v : samples) peak = std::max<std::int16_t>(peak, static_cast<std::int16_t>(std::abs(v)));
  ASSERT_GT(peak, 1000);
  // Before the first sample and after the last there is silence.
  auto silentFor = [&samples](std::ptrdiff_t from, std::ptrdiff_t step) {
    for (int n = 0; n < 20; ++n, from += step) {
      if (from >= 0 && from < static_cast<std::ptrdiff_t>(samples.size()) && samples[static_cast<std::size_t>(from)] != 0) {
        return false;
      }
    }
    return true;
  };
  int edges = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const auto at = static_cast<std::ptrdiff_t>(i);
    if (samples[i] != 0 && (silentFor(at - 1, -1) || silentFor(at + 1, 1))) {
      ++edges;
      EXPECT_LT(std::abs(samples[i]), peak / 10) << "a hard edge at sample " << i;
    }
  }
  EXPECT_EQ(edges, 4);  // the bell's start and end, the tones' start and end
}

// Clicks through the X pointer reach the mouse driver. The program's
// SetPointerPosition(320, 220) puts the X pointer there. In a window wider
// than 4:3 the picture stands between black bars and clicks are mapped into
// it: a click on an empty cell of the first grid places the card, the same
// click in the second player's turn is refused with a beep. The close button
// ends the program while it polls the mouse in a turn.
TEST(Window, ClicksPlaceCardsAndClosingEndsAMouseTurn) {
  SKIP_WITHOUT_X_TOOLS();
  const std::string dir = e2e::MakeGameDirWithPoints("window-mouse");
  // At 1000x480 the picture is 640x480 from x = 180 on; picture point
  // (100, 100), in cell (2, 2) of the first grid, is window pixel (280, 137).
  const WindowRun run = RunInWindow(dir, R"sh(
start --mute
xdotool type --delay 60 'Ann'
xdotool key Return
xdotool type --delay 60 'Bob'
xdotool key Return
waitlog 2 '^mode graphics'
waitlog 1 '^pointer 320 220'
sleep 0.5
eval "$(xdotool getmouselocation --shell)"; MX=$X; MY=$Y
eval "$(xdotool getwindowgeometry --shell "$WID")"
echo "pointer at $((MX - X)) $((MY - Y))"
xdotool windowmove "$WID" 0 0 windowsize "$WID" 1000 480
sleep 0.5
xdotool mousemove --window "$WID" 280 137 click 1
sleep 0.6
xdotool click 1
waitlog 1 '^beep'
shoot wmouse
finish
)sh");
  ASSERT_TRUE(run.driver.out.ends_with("exit=0\n")) << run.driver.out << run.driver.err << run.err;
  EXPECT_NE(run.driver.out.find("pointer at 320 302\n"), std::string::npos) << run.driver.out;
  EXPECT_EQ(Count(run.log, "beep\n"), 1) << run.log;
  EXPECT_TRUE(run.log.ends_with("exit 0\n")) << run.log;
  EXPECT_FALSE(e2e::FileExists(dir + "/quintgr.hi"));

  platform::RgbImage shot;
  std::string error;
  ASSERT_TRUE(platform::ReadRgbPng(dir + "/wmouse.png", shot, error)) << error;
  ASSERT_EQ(shot.width, 1000);
  ASSERT_EQ(shot.height, 480);
  auto at = [&shot](int x, int y) { return shot.pixels[static_cast<std::size_t>(y * shot.width + x)]; };
  int bars = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x : {0, 90, 179, 820, 900, 999}) bars += at(x, y).r == 0 && at(x, y).g == 0 && at(x, y).b == 0;
  }
  EXPECT_EQ(bars, 6 * 480) << "the bars are not black";
  EXPECT_EQ(at(180, 240).b, 0xAA) << "the picture does not begin at x = 180";
  // The card stands in cell (2, 2): its picture is not the blue background.
  int blue = 0;
  for (int y = 96 + 5; y < 96 + 50; ++y) {
    for (int x = 66 + 5; x < 66 + 45; ++x) {
      const platform::Rgb p = at(180 + x, (2 * y + 1) * 480 / 700);
      blue += p.r == 0 && p.g == 0 && p.b == 0xAA;
    }
  }
  EXPECT_LT(blue, 40 * 45 / 2) << "no card in cell (2, 2)";
}

// Closing the window ends the program with code 0 and writes nothing,
// wherever it waits: the start-up wait after a missing score-table file, the
// name entry, the "Quit ?" question of a keyboard turn.
TEST(Window, ClosingEndsTheProgramWhereverItWaits) {
  SKIP_WITHOUT_X_TOOLS();
  struct Case {
    const char* name;
    bool scoreTable;
    const char* keys;
    const char* lastLog;
  };
  const std::vector<Case> cases = {
      {"startup-wait", false, "", ""},
      {"name-entry", true, "xdotool type 'Ann'", "mode text\n"},
      // Alt+Enter is the window's: had it reached the game as Enter, the
      // taken centre cell would have beeped.
      {"quit-question", true,
       "xdotool type 'Ann'; xdotool key Return Return; waitlog 2 '^mode graphics';"
       "xdotool key --delay 100 Return Right Return alt+Return alt+Return Escape",
       "mode graphics\n"},
  };
  for (const Case& c : cases) {
    const std::string tag = std::string("window-close-") + c.name;
    const std::string dir = c.scoreTable ? e2e::MakeGameDirWithPoints(tag) : e2e::MakeGameDir(tag);
    const WindowRun run = RunInWindow(dir, std::string("start --no-mouse --mute\n") + c.keys + "\nsleep 0.5\nfinish\n");
    EXPECT_TRUE(run.driver.out.ends_with("exit=0\n")) << c.name << "\n" << run.driver.out << run.err;
    EXPECT_TRUE(run.log.ends_with(std::string(c.lastLog) + "exit 0\n")) << c.name << "\n" << run.log;
    EXPECT_EQ(run.err, "") << c.name;
    EXPECT_FALSE(e2e::FileExists(dir + "/quintgr.hi")) << c.name;
  }
}

// Where the 4:3 picture stands in a window of this size: centred, as large
// as fits (the backend's own rule).
Box PictureBox(int width, int height) {
  int w = width, h = height;
  if (width * 3 > height * 4) {
    w = height * 4 / 3;
  } else {
    h = width * 3 / 4;
  }
  const int x = (width - w) / 2, y = (height - h) / 2;
  return {x, y, x + w - 1, y + h - 1};
}

// The window point that shows picture point (x, y) in a window of this size.
std::pair<int, int> WindowPoint(int width, int height, int x, int y) {
  const Box p = PictureBox(width, height);
  return {p.x1 + (2 * x + 1) * (p.x2 - p.x1 + 1) / 1280, p.y1 + (2 * y + 1) * (p.y2 - p.y1 + 1) / 700};
}

// Compares a window shot of any size with a headless 640x350 shot: outside
// the picture's box the window is black; inside, every window pixel has the
// colour of a screen pixel it covers (scaled without blending: sharp), apart
// from the masked boxes (in picture coordinates). Returns "" when so.
std::string ComparePicture(const std::string& windowPng, const std::string& headlessPng, int width, int height,
                           const std::vector<Box>& masks) {
  platform::RgbImage win, ref;
  std::string error;
  if (!platform::ReadRgbPng(windowPng, win, error)) return "window shot: " + error;
  if (!platform::ReadRgbPng(headlessPng, ref, error)) return "headless shot: " + error;
  if (win.width != width || win.height != height) {
    return "window shot is " + std::to_string(win.width) + "x" + std::to_string(win.height);
  }
  if (ref.width != 640 || ref.height != 350) return "headless shot has the wrong size";
  const Box p = PictureBox(width, height);
  const int pw = p.x2 - p.x1 + 1, ph = p.y2 - p.y1 + 1;
  auto same = [](platform::Rgb a, platform::Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
  int bars = 0, differing = 0;
  std::ostringstream first;
  for (int wy = 0; wy < height; ++wy) {
    for (int wx = 0; wx < width; ++wx) {
      const platform::Rgb a = win.pixels[static_cast<std::size_t>(wy * width + wx)];
      if (!p.Contains(wx, wy)) {
        bars += a.r != 0 || a.g != 0 || a.b != 0;
        continue;
      }
      // The screen pixels this window pixel covers.
      const int sx1 = (wx - p.x1) * 640 / pw, sx2 = ((wx - p.x1 + 1) * 640 - 1) / pw;
      const int sy1 = (wy - p.y1) * 350 / ph, sy2 = ((wy - p.y1 + 1) * 350 - 1) / ph;
      bool masked = false, match = false;
      for (int sy = sy1; sy <= sy2; ++sy) {
        for (int sx = sx1; sx <= sx2; ++sx) {
          for (const Box& b : masks) masked = masked || b.Contains(sx, sy);
          match = match || same(a, ref.pixels[static_cast<std::size_t>(sy * 640 + sx)]);
        }
      }
      if (masked || match) continue;
      if (differing++ < 5) {
        first << " (" << wx << "," << wy << ") window " << int(a.r) << "," << int(a.g) << "," << int(a.b)
              << " screen (" << sx1 << "," << sy1 << ")";
      }
    }
  }
  std::string result;
  if (bars > 0) result += std::to_string(bars) + " pixels of the bars are not black; ";
  if (differing > 0) result += std::to_string(differing) + " pixels differ:" + first.str();
  return result;
}

// Under a window manager (openbox on the virtual display) Alt+Enter takes
// the window into full screen and back, and the window can be resized, tall
// and wide. In every shape the picture is 4:3, centred between black bars,
// sharp and otherwise as in a headless run of the same clicks; a click lands
// on the cell under the pointer; and Alt+Enter never reaches the game (a key
// in a mouse turn counts as a click, which would place or beep).
TEST(Window, FullScreenAndResizedWindowsUnderAWindowManager) {
  SKIP_WITHOUT_X_TOOLS();
  if (std::system("command -v openbox >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs openbox";
  struct Shape {
    const char* name;
    const char* change;  // the driver's lines that give the window this shape
    int width, height;
  };
  // Each shape's clicks place both players' cards on the diagonal, so no row
  // or column ever holds two cards and the scores stay 0 whatever the deal.
  const std::vector<Shape> shapes = {
      {"full", "xdotool key alt+Return", 1280, 1024},
      {"back", "xdotool key alt+Return", 640, 480},
      {"tall", "xdotool windowsize \"$WID\" 800 800", 800, 800},
      {"wide", "xdotool windowsize \"$WID\" 1100 500", 1100, 500},
  };
  std::string body =
      "start_wm\nstart --mute\nxdotool type --delay 60 'Ann'\nxdotool key Return\n"
      "xdotool type --delay 60 'Bob'\nxdotool key Return\nwaitlog 2 '^mode graphics'\nsleep 0.5\n";
  e2e::Script headless;
  headless << "type Ann" << "key Enter" << "type Bob" << "key Enter" << "wait 0";
  std::vector<Box> cards = {{295, 146, 344, 200}, {446, 0, 484, 27}};  // the current card, the clock
  for (std::size_t k = 0; k < shapes.size(); ++k) {
    const Shape& s = shapes[k];
    const int cell = static_cast<int>(k) + 1;
    body += std::string(s.change) + "\nwaitsize " + std::to_string(s.width) + " " + std::to_string(s.height) + "\n";
    for (int player = 0; player < 2; ++player) {
      const int x = e2e::CellX(player, cell) + 25, y = e2e::CellY(cell) + 27;
      const auto [wx, wy] = WindowPoint(s.width, s.height, x, y);
      body += "xdotool mousemove --window \"$WID\" " + std::to_string(wx) + " " + std::to_string(wy) +
              " click 1\nsleep 0.6\n";
      headless.Click(x, y);
      cards.push_back({e2e::CellX(player, cell), e2e::CellY(cell), e2e::CellX(player, cell) + 49,
                       e2e::CellY(cell) + 54});
    }
    body += "shoot " + std::string(s.name) + "\n";
    headless.Shot(s.name);
  }
  body += "finish\n";

  const std::string dir = e2e::MakeGameDirWithPoints("window-shapes");
  const WindowRun run = RunInWindow(dir, body);
  ASSERT_TRUE(run.driver.out.ends_with("exit=0\n")) << run.driver.out << run.driver.err << run.err;
  EXPECT_EQ(Count(run.log, "beep\n"), 0) << run.log;
  EXPECT_EQ(run.err, "");

  const std::string ref = e2e::MakeGameDirWithPoints("window-shapes-headless");
  const e2e::RunResult r = e2e::RunGame(ref, {"--clock=1990-06-05T12:00:00"}, headless.Text());
  ASSERT_EQ(r.exitCode, 3) << r.err << r.log;
  for (std::size_t k = 0; k < shapes.size(); ++k) {
    const Shape& s = shapes[k];
    const int cell = static_cast<int>(k) + 1;
    // This shape's cards are the last two masked; the pointer stands on the
    // second player's.
    const std::vector<Box> masks(cards.begin(), cards.begin() + static_cast<std::ptrdiff_t>(4 + 2 * k));
    EXPECT_EQ(ComparePicture(dir + "/" + s.name + ".png", ref + "/" + s.name + ".png", s.width, s.height, masks), "")
        << s.name;
    // The cards placed so far stand in their cells, and only there.
    platform::RgbImage shot;
    std::string error;
    ASSERT_TRUE(platform::ReadRgbPng(dir + "/" + s.name + ".png", shot, error)) << error;
    for (int player = 0; player < 2; ++player) {
      for (int c = 1; c <= 4; ++c) {
        int blue = 0;
        for (int y = e2e::CellY(c) + 5; y < e2e::CellY(c) + 50; ++y) {
          for (int x = e2e::CellX(player, c) + 5; x < e2e::CellX(player, c) + 20; ++x) {
            const auto [wx, wy] = WindowPoint(s.width, s.height, x, y);
            const platform::Rgb p = shot.pixels[static_cast<std::size_t>(wy * s.width + wx)];
            blue += p.r == 0 && p.g == 0 && p.b == 0xAA;
          }
        }
        EXPECT_EQ(blue == 0, c <= cell) << s.name << ": player " << player + 1 << ", cell " << c << "," << c;
      }
    }
  }
}

// The click that brings the window back into focus counts: after a click
// on another window, one click on an empty cell places the card (the window
// system's focus click would otherwise be swallowed). The title names the
// deal, and closing the window shows the run's warning in a box (recorded).
TEST(Window, TheClickThatBringsTheFocusBackPlacesTheCard) {
  SKIP_WITHOUT_X_TOOLS();
  if (std::system("command -v openbox >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs openbox";
  const std::string dir = e2e::MakeGameDirWithPoints("window-focus");
  e2e::WriteFile(dir + "/quintgr.ini", "Royal Flush\r\n35 \r\n");
  const int x = e2e::CellX(0, 1) + 25, y = e2e::CellY(1) + 27;
  const auto [wx, wy] = WindowPoint(640, 480, x, y);
  const WindowRun run = RunInWindow(dir, R"sh(
unset QUINTGR_NO_MESSAGE_BOX
export QUINTGR_MESSAGE_BOX_LOG="$DIR/box.txt"
start_wm
start --mute --deal=7
echo "title: $(env LC_ALL=C.UTF-8 xdotool getwindowname "$WID")"
xdotool type --delay 60 'Ann'
xdotool key Return
xdotool type --delay 60 'Bob'
xdotool key Return
waitlog 2 '^mode graphics'
sleep 0.5
display -title other -geometry 200x150+0+0 xc:white &
OTHER=$!
i=0
until OWID=$(env xdotool search --onlyvisible --name '^other$' 2>/dev/null | head -n 1) && [ -n "$OWID" ]; do
  i=$((i + 1)); [ $i -gt 400 ] && fail "find the other window"
  sleep 0.05
done
xdotool mousemove --window "$OWID" 100 75 click 1
sleep 0.5
[ "$(env xdotool getwindowfocus)" != "$WID" ] && echo "focus elsewhere"
xdotool mousemove --window "$WID" )sh" + std::to_string(wx) + " " + std::to_string(wy) + R"sh( click 1
sleep 0.6
[ "$(env xdotool getwindowfocus)" = "$WID" ] && echo "focus back"
shoot wfocus
kill $OTHER
finish
)sh");
  ASSERT_TRUE(run.driver.out.ends_with("exit=0\n")) << run.driver.out << run.driver.err << run.err;
  EXPECT_NE(run.driver.out.find("title: Quintagridell - deal 7\n"), std::string::npos) << run.driver.out;
  ASSERT_NE(run.driver.out.find("focus elsewhere\n"), std::string::npos) << run.driver.out;
  EXPECT_NE(run.driver.out.find("focus back\n"), std::string::npos) << run.driver.out;
  EXPECT_EQ(Count(run.log, "beep\n"), 0) << run.log;

  platform::RgbImage shot;
  std::string error;
  ASSERT_TRUE(platform::ReadRgbPng(dir + "/wfocus.png", shot, error)) << error;
  ASSERT_EQ(shot.width, 640);
  int blue = 0;
  for (int py = e2e::CellY(1) + 5; py < e2e::CellY(1) + 50; ++py) {
    for (int px = e2e::CellX(0, 1) + 5; px < e2e::CellX(0, 1) + 45; ++px) {
      const auto [qx, qy] = WindowPoint(640, 480, px, py);
      const platform::Rgb p = shot.pixels[static_cast<std::size_t>(qy * shot.width + qx)];
      blue += p.r == 0 && p.g == 0 && p.b == 0xAA;
    }
  }
  EXPECT_LT(blue, 40 * 45 / 2) << "no card in cell (1, 1)";

  EXPECT_EQ(e2e::ReadFile(dir + "/box.txt"),
            "warning\nQuintagridell\npoints file \"quintgr.ini\", line 2: \"35 \" has characters after the number "
            "(not even a space may follow it); Royal Flush keeps 35\n\n");
}

// A --scale that does not fit the screen (1280x1024 here) gives the largest
// window that does, and says so.
TEST(Window, AScaleBeyondTheScreenSaysWhatTheWindowBecame) {
  SKIP_WITHOUT_X_TOOLS();
  const std::string dir = e2e::MakeGameDirWithPoints("window-scale");
  const WindowRun run = RunInWindow(dir, R"sh(
start --mute --scale=3
eval "$(xdotool getwindowgeometry --shell "$WID")"
echo "size ${WIDTH}x$HEIGHT"
finish
)sh");
  ASSERT_TRUE(run.driver.out.ends_with("exit=0\n")) << run.driver.out << run.driver.err << run.err;
  EXPECT_NE(run.driver.out.find("size 1280x960\n"), std::string::npos) << run.driver.out;
  EXPECT_EQ(run.err, "quintgr: --scale=3 does not fit the screen (1280x1024 usable); the window is 2 times 640x480\n");
}

// A drive step that fails (a shot into a folder that is not there, a
// question about a window that is not there inside a command substitution)
// ends the drive at once with the step, its exit code and its error output,
// and the program is ended.
TEST(Window, AFailedDriveStepStopsTheDriveAndSaysWhy) {
  SKIP_WITHOUT_X_TOOLS();
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"import -window \"$WID\" \"$DIR/none/shot.png\"", "step failed: import -window "},
      {"G=$(xdotool getwindowgeometry 1)", "step failed: xdotool getwindowgeometry 1 (exit 1)\n  "},
  };
  for (const auto& [step, says] : cases) {
    const std::string dir = e2e::MakeGameDirWithPoints("window-failed-step");
    const WindowRun run = RunInWindow(dir, "start --no-mouse --mute\n" + step + "\necho after\nfinish\n");
    EXPECT_NE(run.driver.out.find(says), std::string::npos) << run.driver.out;
    EXPECT_EQ(run.driver.out.find("after"), std::string::npos) << run.driver.out;
    EXPECT_GT(run.driver.out.size(), run.driver.out.find(says) + says.size()) << "no error output: " << run.driver.out;
    EXPECT_EQ(run.log.find("exit "), std::string::npos) << "the program ended by itself: " << run.log;
  }
}

// Without a display the program ends as when the graphics mode cannot be
// entered, and one line on standard error says why and names --headless:
// both when graphics start first and when the start-up wait comes first.
TEST(Window, NoDisplayEndsLikeAFailedGraphicsMode) {
  SKIP_WITHOUT_WINDOW();
  for (bool scoreTable : {true, false}) {
    const std::string dir =
        scoreTable ? e2e::MakeGameDirWithPoints("window-nodisplay") : e2e::MakeGameDir("window-nodisplay-wait");
    const e2e::RunResult r =
        e2e::RunCommand(dir, {"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER",
                              e2e::QuintgrPath(), "--no-mouse", "--mute"});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_EQ(Count(r.out, "BGI Error: Graphics not initialized (use InitGraph)\n"), 1) << r.out;
    EXPECT_EQ(Count(r.err, "\n"), 1) << r.err;
    EXPECT_EQ(r.err.rfind("quintgr: cannot open a window (", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
  }
}

// The window carries the game's own icon, the picture of the menu entry, so
// a window manager without the menu's icon theme shows it too.
TEST(Window, TheWindowShowsTheGamesIcon) {
  SKIP_WITHOUT_X_TOOLS();
  if (std::system("command -v xprop >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs xprop";
  const std::string dir = e2e::MakeGameDirWithPoints("window-icon");
  const WindowRun run = RunInWindow(dir, "start --no-mouse --mute\n"
                                         "step xprop xprop -id \"$WID\" -notype 32c _NET_WM_ICON >\"$DIR/icon.txt\"\n"
                                         "finish\n");
  ASSERT_NE(run.driver.out.find("exit=0"), std::string::npos) << run.driver.out;
  // "_NET_WM_ICON = W, H, ARGB, ARGB, ..."
  std::string text = e2e::ReadFile(dir + "/icon.txt");
  ASSERT_EQ(text.rfind("_NET_WM_ICON = ", 0), 0u) << text;
  std::replace(text.begin(), text.end(), ',', ' ');
  std::istringstream in(text.substr(15));
  unsigned long width = 0, height = 0;
  in >> width >> height;
  ASSERT_TRUE(width == height && width >= 32) << width << "x" << height;
  const std::vector<std::uint8_t> icon = platform::DrawAppIcon(static_cast<int>(width));
  for (std::size_t i = 0; i < width * height; ++i) {
    unsigned long argb = 0;
    ASSERT_TRUE(in >> argb) << "pixel " << i;
    const std::uint8_t* p = &icon[i * 4];
    const unsigned long want = (0ul + p[3]) << 24 | (0ul + p[0]) << 16 | (0ul + p[1]) << 8 | p[2];
    // Fully transparent pixels may keep any colour.
    if (p[3] == 0 && (argb >> 24) == 0) continue;
    ASSERT_EQ(argb, want) << "pixel " << i % width << "," << i / width;
  }
}

}  // namespace

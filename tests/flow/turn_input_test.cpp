// SPDX-License-Identifier: MIT
// Turn input and the yes/no prompts with the fake backend: the keyboard
// cursor's moves, wrap-around and refusals, the mouse form's accepted and
// refused points, the answers by letter and by button, and the end notice's
// tones. Exits of the program are checked in child processes.
#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "devices/clock.h"
#include "fixtures.h"
#include "flow/game_loop.h"
#include "flow/prompts.h"
#include "flow/turn_input.h"
#include "game/board.h"
#include "platform/font.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "screens/board_screen.h"

namespace {

using namespace quintgr;
using platform::Request;

int Pixel(int x, int y) { return platform::TheMachine().gfx.pages[0][static_cast<std::size_t>(y * 640 + x)]; }

bool GlyphsAt(int x, int y, std::string_view text, int colour) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    const std::uint8_t* glyph = platform::kFont8x8[static_cast<std::uint8_t>(text[k])];
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 8; ++col) {
        if ((glyph[row] & (0x80 >> col)) && Pixel(x + 8 * static_cast<int>(k) + col, y + row) != colour) return false;
      }
    }
  }
  return true;
}

// One input of the mouse forms: the pointer at (x, y) with buttons pressed,
// or, when keys are given, those keys typed with the pointer there.
struct Gesture {
  int x, y;
  int buttons = 1;
  std::vector<std::uint8_t> keys = {};
};

// The fake backend with a mouse hand: each gesture is shown to one mouse
// status query, and the buttons are let go at the next one. Records tones
// with their start times and the page as it stood at the first poll.
class HandBackend : public testing_support::FakeBackend {
 public:
  std::deque<Gesture> gestures;
  std::vector<std::pair<int, std::int64_t>> tones;
  std::optional<platform::Page> firstPollPage;

  void Input(platform::Machine& m, Request why) override {
    if (!firstPollPage && why != Request::KeyRead) firstPollPage = m.gfx.pages[0];
    if (why == Request::MouseStatus) {
      if (m.mouse.buttons != 0) {
        m.mouse.buttons = 0;
      } else if (!gestures.empty() && m.keys.empty()) {
        const Gesture g = gestures.front();
        gestures.pop_front();
        m.mouse.x = g.x;
        m.mouse.y = g.y;
        m.mouse.buttons = g.keys.empty() ? g.buttons : 0;
        m.keys.insert(m.keys.end(), g.keys.begin(), g.keys.end());
      } else if (gestures.empty() && m.keys.empty() && pendingKeys.empty()) {
        throw testing_support::OutOfInput();
      }
    }
    FakeBackend::Input(m, why);
  }
  void Tone(int hz) override {
    FakeBackend::Tone(hz);
    tones.emplace_back(hz, nowMs);
  }
};

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hand_ = &testing_support::InstallGraphicsBackend<HandBackend>();
    InitClock();
    ClearBoards();
    BuildCursorImage();
    DrawBoardScreen();
    CurrentPlayer = 0;
    CellChosen = false;
    MousePresent = false;
  }
  void Keys(std::initializer_list<int> keys) {
    for (int k : keys) hand_->pendingKeys.push_back(static_cast<std::uint8_t>(k));
  }
  void Gestures(std::initializer_list<Gesture> gestures) {
    hand_->gestures.insert(hand_->gestures.end(), gestures.begin(), gestures.end());
  }
  HandBackend* hand_ = nullptr;
};

constexpr int kUp = 72, kDown = 80, kLeft = 75, kRight = 77;

// --- keyboard form ------------------------------------------------------

TEST_F(InputTest, CursorMovesAndWrapsFromTheCentre) {
  struct Case {
    std::vector<int> keys;
    int column, row;
  } cases[] = {
      {{0, kUp, 0, kUp, 0, kUp, 13}, 3, 5},
      {{0, kDown, 0, kDown, 0, kDown, 13}, 3, 1},
      {{0, kLeft, 0, kLeft, 0, kLeft, 32}, 5, 3},
      {{0, kRight, 0, kRight, 0, kRight, 13}, 1, 3},
      {{0, kUp, 0, kLeft, 13}, 2, 2},
      // The letters H, P, K and M share the arrows' codes.
      {{'H', 'H', 'H', 13}, 3, 5},
      {{'P', 'M', 13}, 4, 4},
      {{'K', 'K', 'K', 'K', 'K', 32}, 3, 3},
  };
  for (const Case& c : cases) {
    ClearBoards();
    CellChosen = false;
    for (int k : c.keys) hand_->pendingKeys.push_back(static_cast<std::uint8_t>(k));
    PickCellByKeys();
    EXPECT_TRUE(CellChosen);
    EXPECT_EQ(CellColumn, c.column) << ::testing::PrintToString(c.keys);
    EXPECT_EQ(CellRow, c.row) << ::testing::PrintToString(c.keys);
    EXPECT_TRUE(hand_->pendingKeys.empty());
  }
  EXPECT_EQ(hand_->bells, 0);
}

TEST_F(InputTest, OccupiedCellsAndKeysWithoutActionBeep) {
  Board[0][3][3] = 7;
  Board[0][4][3] = 8;
  const platform::Page before = platform::TheMachine().gfx.pages[0];
  // Enter on the occupied centre, a letter, F1, Space on the next occupied cell.
  Keys({13, 'x', 0, 59, 0, kRight, 32, 0, kRight, 13});
  PickCellByKeys();
  EXPECT_EQ(CellColumn, 5);
  EXPECT_EQ(CellRow, 3);
  EXPECT_EQ(hand_->bells, 4);
  // The cursor is gone before the card is placed.
  EXPECT_EQ(platform::TheMachine().gfx.pages[0], before);
}

TEST_F(InputTest, CursorIsShownWhileAKeyIsAwaited) {
  // Each placement starts on the centre cell, also after one that moved away.
  Keys({0, kDown, 13});
  PickCellByKeys();
  CellChosen = false;
  try {
    PickCellByKeys();
    FAIL() << "no keys were left";
  } catch (const testing_support::OutOfInput&) {
  }
  const Point o = CellOrigin(0, 3, 3);
  EXPECT_EQ(Pixel(o.x + 1 + 2, o.y + 8), 15);  // the X's top-left stroke
  EXPECT_EQ(Pixel(o.x + 1, o.y + 8), 0);
}

TEST_F(InputTest, EscapeThenNoGoesOnWithThePanelShown) {
  Keys({27, 'n', 0, kLeft, 13});
  PickCellByKeys();
  EXPECT_EQ(CellColumn, 2);
  EXPECT_EQ(CellRow, 3);
  EXPECT_EQ(platform::TheMachine().mode, platform::ScreenMode::Graphics);
  EXPECT_EQ(Pixel(270, 334), 10);
  EXPECT_TRUE(GlyphsAt(263 - 8 * 6, 335, "Quit ?", 7));
  EXPECT_EQ(hand_->bells, 0);
}

TEST_F(InputTest, EscapeThenYesEndsTheProgram) {
  EXPECT_EXIT(
      {
        Keys({27, 'x', 'Y'});
        PickCellByKeys();
      },
      ::testing::ExitedWithCode(0), "");
}

// --- mouse form -----------------------------------------------------------

TEST_F(InputTest, MouseClicksInsideTheFrameTakeTheirCell) {
  struct Case {
    int player, x, y, column, row;
  } cases[] = {
      {0, 15, 40, 1, 1},   {0, 268, 318, 5, 5}, {0, 65, 95, 1, 1},   {0, 66, 96, 2, 2},
      {0, 120, 200, 3, 3}, {1, 370, 40, 1, 1},  {1, 623, 318, 5, 5}, {1, 421, 151, 2, 2},
  };
  for (const Case& c : cases) {
    ClearBoards();
    CurrentPlayer = c.player;
    CellChosen = false;
    Gestures({{c.x, c.y}});
    PickCellByMouse();
    EXPECT_EQ(CellColumn, c.column) << c.x << "," << c.y;
    EXPECT_EQ(CellRow, c.row) << c.x << "," << c.y;
  }
  EXPECT_EQ(hand_->bells, 0);
}

TEST_F(InputTest, MouseRefusesFrameLinesOtherGridsAndOccupiedCells) {
  Board[0][1][1] = 5;
  // The frame lines, the other grid, the gap, an occupied cell; then a right click.
  Gestures({{14, 100}, {269, 100}, {100, 39}, {100, 319}, {400, 100}, {290, 170}, {20, 50}, {60, 100, 2}});
  PickCellByMouse();
  EXPECT_EQ(hand_->bells, 7);
  EXPECT_EQ(CellColumn, 1);
  EXPECT_EQ(CellRow, 2);

  CurrentPlayer = 1;
  CellChosen = false;
  Gestures({{15, 40}, {369, 100}, {624, 100}, {372, 42}});
  PickCellByMouse();
  EXPECT_EQ(hand_->bells, 10);
  EXPECT_EQ(CellColumn, 1);
  EXPECT_EQ(CellRow, 1);
}

TEST_F(InputTest, AKeyCountsAsAClickAtThePointer) {
  Board[0][1][1] = 5;
  Gestures({{20, 50, 0, {' '}}, {500, 50, 0, {'a'}}, {230, 300, 0, {0, kDown}}});
  PickCellByMouse();
  EXPECT_EQ(hand_->bells, 2);
  EXPECT_EQ(CellColumn, 5);
  EXPECT_EQ(CellRow, 5);
}

TEST_F(InputTest, EscapeOrBothButtonsEndAMouseTurn) {
  EXPECT_EXIT(
      {
        Gestures({{500, 50, 0, {27}}});
        PickCellByMouse();
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        Gestures({{100, 100, 3}});
        PickCellByMouse();
      },
      ::testing::ExitedWithCode(0), "");
}

// --- prompts ----------------------------------------------------------------

TEST_F(InputTest, KeyboardPromptTakesOnlyTheFourLetters) {
  MousePresent = false;
  struct Case {
    std::vector<int> keys;
    char answer;
  } cases[] = {
      {{'y'}, 'Y'}, {{'Y'}, 'Y'}, {{'n'}, 'N'}, {{'N'}, 'N'}, {{27, 13, 'x', 0, 59, ' ', 'n'}, 'N'},
  };
  for (const Case& c : cases) {
    for (int k : c.keys) hand_->pendingKeys.push_back(static_cast<std::uint8_t>(k));
    EXPECT_EQ(AskYesNo("Play again ?"), c.answer);
    EXPECT_EQ(LastKey, c.answer);
    EXPECT_TRUE(hand_->pendingKeys.empty());
  }
  EXPECT_EQ(hand_->bells, 0);
}

TEST_F(InputTest, PanelHasTheQuestionAndTwoButtons) {
  MousePresent = false;
  Keys({'y'});
  EXPECT_TRUE(AskSamePlayers());
  EXPECT_EQ(Pixel(0, 335), 1);
  EXPECT_EQ(Pixel(268, 343), 1);
  EXPECT_EQ(Pixel(0, 334), 0);
  EXPECT_EQ(Pixel(0, 344), 0);
  EXPECT_EQ(Pixel(269, 333), 10);
  EXPECT_EQ(Pixel(319, 345), 10);
  EXPECT_EQ(Pixel(320, 333), 4);
  EXPECT_EQ(Pixel(369, 345), 4);
  EXPECT_EQ(Pixel(370, 340), 0);
  EXPECT_EQ(Pixel(269, 332), 0);
  EXPECT_TRUE(GlyphsAt(282, 335, "YES", 7));
  EXPECT_TRUE(GlyphsAt(337, 335, "NO", 7));
  EXPECT_TRUE(GlyphsAt(263 - 8 * 14, 335, "Same Players ?", 7));
  EXPECT_EQ(Pixel(263, 336), 1);  // right-aligned: the text ends at x 262

  // "Play again ?" takes the same place, drawn over a cleared strip.
  Keys({'N'});
  EXPECT_FALSE(AskPlayAgain());
  EXPECT_TRUE(GlyphsAt(263 - 8 * 12, 335, "Play again ?", 7));
  EXPECT_EQ(Pixel(263 - 8 * 14 + 2, 339), 1);
}

TEST_F(InputTest, MousePromptButtonsAndLetters) {
  MousePresent = true;
  struct Case {
    std::vector<Gesture> gestures;
    char answer;
  } cases[] = {
      {{{319, 340}}, 'Y'},
      {{{320, 340}}, 'N'},
      {{{270, 334}}, 'Y'},
      {{{368, 344, 2}}, 'N'},
      // The buttons' outer pixel ring and anything outside are ignored.
      {{{269, 340}, {369, 340}, {300, 333}, {300, 345}, {100, 340}, {300, 340}}, 'Y'},
      // A letter decides wherever the pointer is; another key clicks there.
      {{{340, 340, 0, {'y'}}}, 'Y'},
      {{{10, 10, 0, {'n'}}}, 'N'},
      {{{340, 340, 0, {13}}}, 'N'},
      {{{10, 10, 0, {13}}, {290, 340, 0, {0, kUp}}}, 'Y'},
  };
  for (const Case& c : cases) {
    hand_->gestures.assign(c.gestures.begin(), c.gestures.end());
    EXPECT_EQ(AskYesNo("Play again ?"), c.answer);
    EXPECT_TRUE(hand_->gestures.empty());
  }
  EXPECT_EQ(hand_->bells, 0);
}

TEST_F(InputTest, QuitAnsweredYesClosesGraphics) {
  MousePresent = false;
  Keys({'n'});
  EXPECT_FALSE(AskQuit());
  EXPECT_EQ(platform::TheMachine().mode, platform::ScreenMode::Graphics);
  Keys({'y'});
  EXPECT_TRUE(AskQuit());
  EXPECT_EQ(platform::TheMachine().mode, platform::ScreenMode::Text);
}

TEST_F(InputTest, EndNoticeSoundsThreeTonesAndWaitsForAKey) {
  for (bool mouse : {false, true}) {
    SetUp();
    MousePresent = mouse;
    SetColor(7);  // as the last score labels leave it
    Keys({' '});
    ShowEndNotice();
    ASSERT_TRUE(hand_->firstPollPage.has_value());
    // During the wait: the notice centred on x 263, running past the strip.
    platform::Page shown = *hand_->firstPollPage;
    platform::TheMachine().gfx.pages[0].swap(shown);
    EXPECT_TRUE(GlyphsAt(135, 335, "Press a mouse button when ready!", 7));
    EXPECT_EQ(Pixel(134, 336), 1);
    EXPECT_EQ(Pixel(391, 336), 0);
    platform::TheMachine().gfx.pages[0].swap(shown);

    std::vector<std::pair<int, std::int64_t>> sounding;
    for (const auto& tone : hand_->tones) {
      if (tone.first != 0) sounding.push_back(tone);
    }
    ASSERT_EQ(sounding.size(), 3u);
    EXPECT_EQ(sounding[0].first, 500);
    EXPECT_EQ(sounding[1].first, 1100);
    EXPECT_EQ(sounding[2].first, 900);
    EXPECT_EQ(sounding[1].second - sounding[0].second, 50);
    EXPECT_EQ(sounding[2].second - sounding[1].second, 50);
    EXPECT_EQ(hand_->tones.back().first, 0);
    EXPECT_EQ(hand_->tones.back().second - sounding[2].second, 50);
    // Afterwards the strip is blue from 0 to 600.
    for (int x : {0, 135, 390, 600}) EXPECT_EQ(Pixel(x, 336), 1) << x;
    EXPECT_EQ(Pixel(601, 336), 0);
    EXPECT_TRUE(hand_->pendingKeys.empty());
  }
}

}  // namespace

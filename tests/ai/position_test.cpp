// SPDX-License-Identifier: MIT
// The engine's own line classification agrees with the game's evaluator, and
// a line's state counts only the straights that can still come.
#include "ai/position.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/hands.h"

namespace quintgr::ai {
namespace {

TEST(AiPosition, FullLinesClassifyAsTheGameDoes) {
  Rng rng(7);
  std::array<int, 52> deck{};
  for (int i = 0; i < 52; ++i) deck[i] = i;
  int seen[10] = {};
  for (int trial = 0; trial < 200000; ++trial) {
    for (int i = 0; i < 5; ++i) std::swap(deck[i], deck[i + rng.Below(52 - i)]);
    // Every fourth line is drawn from a few ranks, to meet the rarer hands.
    Line line;
    LineCells cells{};
    for (int i = 0; i < 5; ++i) {
      int card = deck[i];
      if (trial % 4 == 0) card = (card / 13) * 13 + card % 3;
      if (trial % 4 == 1) card = (card % 4) * 13 + 8 + card % 5;
      line.Add(card);
      cells[static_cast<std::size_t>(i)] = static_cast<ImageIndex>(card + 1);
    }
    // Lines from the narrowed decks may repeat a card; the game never has those.
    bool repeat = false;
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < i; ++j)
        repeat |= cells[static_cast<std::size_t>(i)] == cells[static_cast<std::size_t>(j)];
    if (repeat) continue;
    const HandCategory want = ClassifyLine(cells);
    ASSERT_EQ(FullLineCategory(line), want) << trial;
    ++seen[want];
  }
  for (int c = 0; c < 10; ++c) EXPECT_GT(seen[c], 0) << "category " << c << " never met";
}

// Every state number unpacks into parts below their radices that pack back
// into it, and LineState's own numbers agree with their parts.
TEST(AiPosition, StatesPackAndUnpack) {
  for (int state = 0; state < kStateCount; ++state) {
    const LineStateParts p = UnpackLineState(state);
    ASSERT_EQ(PackLineState(p), state);
    ASSERT_TRUE(p.row < kRowRadix && p.pattern < kPatternCount && p.flush < kFlushRadix &&
                p.runs < kRunsRadix && p.straightFlushes < kStraightFlushRadix &&
                p.ranksLeft < kRanksLeftRadix && p.outs < kOutsRadix)
        << state;
    ASSERT_EQ(PatternOf(state), p.pattern) << state;
  }
  Line line;
  line.Add(13 * 2 + 12);  // the ace of the third suit
  line.Add(13 * 2 + 11);  // its king
  const LineStateParts p = UnpackLineState(LineState(line, Unseen{}, true));
  EXPECT_EQ(p.row, 1);
  EXPECT_EQ(p.flush, 4);            // 11 spare cards of the suit, counted up to 3
  EXPECT_EQ(p.runs, 1);             // only 10-A
  EXPECT_EQ(p.straightFlushes, 1);
}

// The straights a state counts: runs of five ranks the line's ranks fit, of
// which every missing rank still has a card left.
TEST(AiPosition, StatesCountOnlyStraightsThatCanStillCome) {
  const auto runsOf = [](int state) { return UnpackLineState(state).runs; };
  const auto card = [](int rank, int suit) { return suit * 13 + rank; };  // rank 0: the deuce
  struct Case {
    std::vector<int> ranks;  // of the line, suits mixed
    std::vector<int> gone;   // ranks of which every card has been seen
    std::vector<int> seen;   // ranks of which all cards but one have been seen
    int runs;
  };
  const Case cases[] = {
      {{3, 4, 5}, {}, {}, 3},         // 5 6 7: 3-7, 4-8, 5-9
      {{3, 4, 5}, {2}, {}, 1},        // no 4 left: only 5-9
      {{3, 4, 5}, {}, {2}, 3},        // one 4 left is enough
      {{3, 4, 5}, {2, 7}, {}, 0},     // no 4 nor 9: none
      {{12, 0}, {}, {}, 1},           // A 2: the wheel only
      {{12, 0}, {1}, {}, 0},          // no 3 left
      {{8, 12}, {}, {}, 1},           // 10 A: 10 to A
      {{8, 12}, {4}, {}, 1},          // a rank outside the run does not matter
  };
  for (const Case& c : cases) {
    Line line;
    Unseen unseen;
    int suit = 0;
    for (int r : c.ranks) {
      line.Add(card(r, suit % 4));
      unseen.Remove(card(r, suit++ % 4));
    }
    for (int r : c.gone) {
      for (int s = 0; s < 4; ++s) unseen.Remove(card(r, s));
    }
    for (int r : c.seen) {
      for (int s = 0; s < 3; ++s) unseen.Remove(card(r, s));
    }
    for (bool row : {false, true}) {
      EXPECT_EQ(runsOf(LineState(line, unseen, row)), c.runs)
          << "line of " << c.ranks.size() << " cards, first rank " << c.ranks[0] << ", "
          << c.gone.size() << " ranks gone";
    }
  }
}

}  // namespace
}  // namespace quintgr::ai

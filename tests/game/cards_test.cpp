// SPDX-License-Identifier: MIT
// Card conversions, the fixed deck order and the game's own shuffle rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "fixtures.h"
#include "game/cards.h"
#include "platform/dos.h"

using namespace quintgr;

namespace {

std::vector<int> drawBounds;  // the bound n of every draw, in order
int drawCalls = 0;

int DrawOne(int n) {
  drawBounds.push_back(n);
  return 1;
}

// Yields 0 on every other call, otherwise the largest allowed value.
int DrawZeroThenTop(int n) {
  drawBounds.push_back(n);
  return drawCalls++ % 2 == 0 ? 0 : n - 1;
}

int DrawTop(int n) { return n - 1; }

std::mt19937 testRng;
int DrawSeeded(int n) { return std::uniform_int_distribution<int>(0, n - 1)(testRng); }

bool IsPermutationOfInitialDeck() {
  std::vector<CardCode> a(Deck.begin() + 1, Deck.end());
  std::vector<CardCode> b(InitialDeck.begin() + 1, InitialDeck.end());
  return std::is_permutation(a.begin(), a.end(), b.begin());
}

}  // namespace

TEST(Cards, InitialDeckOrderAndConversions) {
  EXPECT_EQ(InitialDeck[1], 21);
  EXPECT_EQ(InitialDeck[13], 141);
  EXPECT_EQ(InitialDeck[14], 22);
  EXPECT_EQ(InitialDeck[27], 23);
  EXPECT_EQ(InitialDeck[52], 144);
  for (int k = 1; k <= 52; ++k) {
    const int rank = (k - 1) % 13 + 2;
    const int suit = (k - 1) / 13 + 1;
    EXPECT_EQ(InitialDeck[k], rank * 10 + suit) << k;
    EXPECT_EQ(ImageIndexOf(InitialDeck[k]), k) << k;
    EXPECT_EQ(SuitOf(static_cast<ImageIndex>(k)), suit) << k;
    EXPECT_EQ(RankOf(static_cast<ImageIndex>(k)), rank) << k;
  }
}

TEST(Cards, KnownIndexes) {
  struct Case {
    CardCode code;
    ImageIndex index;
    int suit, rank;
  };
  for (const Case& c : {Case{21, 1, 1, 2}, Case{141, 13, 1, 14}, Case{22, 14, 2, 2}, Case{144, 52, 4, 14},
                        Case{113, 36, 3, 11}}) {
    EXPECT_EQ(ImageIndexOf(c.code), c.index) << c.code;
    EXPECT_EQ(SuitOf(c.index), c.suit) << c.index;
    EXPECT_EQ(RankOf(c.index), c.rank) << c.index;
  }
}

TEST(Shuffle, EveryDrawOneGivesTheKnownDeck) {
  drawBounds.clear();
  Deck.fill(0);
  ShuffleDeck(DrawOne);
  EXPECT_EQ(Deck[1], InitialDeck[3]);
  EXPECT_EQ(Deck[2], InitialDeck[2]);
  for (int k = 3; k <= 51; ++k) EXPECT_EQ(Deck[k], InitialDeck[k + 1]) << k;
  EXPECT_EQ(Deck[52], InitialDeck[1]);
  // One draw per step, bound i - 1 for i = 52 down to 3.
  ASSERT_EQ(drawBounds.size(), 50u);
  for (std::size_t s = 0; s < drawBounds.size(); ++s) EXPECT_EQ(drawBounds[s], 51 - static_cast<int>(s));
}

TEST(Shuffle, ZeroIsRedrawnWithTheSameBound) {
  ShuffleDeck(DrawTop);
  const auto expected = Deck;

  drawBounds.clear();
  drawCalls = 0;
  ShuffleDeck(DrawZeroThenTop);
  EXPECT_EQ(Deck, expected);
  ASSERT_EQ(drawBounds.size(), 100u);
  for (std::size_t s = 0; s < 50; ++s) {
    EXPECT_EQ(drawBounds[2 * s], 51 - static_cast<int>(s));
    EXPECT_EQ(drawBounds[2 * s + 1], 51 - static_cast<int>(s));
  }
  // The first step swaps entries 50 and 52; no later step reaches 52.
  EXPECT_EQ(Deck[52], InitialDeck[50]);
}

TEST(Shuffle, AlwaysAPermutationStartingFromTheInitialDeck) {
  testRng.seed(1990);
  for (int game = 0; game < 200; ++game) {
    ShuffleDeck(DrawSeeded);
    ASSERT_TRUE(IsPermutationOfInitialDeck()) << game;
  }
  // The same draws give the same deal, whatever the previous deal was.
  testRng.seed(7);
  ShuffleDeck(DrawSeeded);
  const auto first = Deck;
  ShuffleDeck(DrawOne);
  testRng.seed(7);
  ShuffleDeck(DrawSeeded);
  EXPECT_EQ(Deck, first);
}

TEST(Shuffle, ReseedsFromTheTimeOfDayEveryTime) {
  auto& backend = testing_support::InstallBackend();
  backend.start.hour = 14;
  backend.start.minute = 3;
  backend.start.second = 9;
  ShuffleDeck();
  EXPECT_TRUE(IsPermutationOfInitialDeck());
  const auto atStart = Deck;

  Random(1000);  // draws in between do not carry into the next deal
  ShuffleDeck();
  EXPECT_EQ(Deck, atStart);

  backend.nowMs += 10;  // a hundredth of a second later
  ShuffleDeck();
  EXPECT_TRUE(IsPermutationOfInitialDeck());
  EXPECT_NE(Deck, atStart);
}

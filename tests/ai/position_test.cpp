// SPDX-License-Identifier: MIT
// The engine's own line classification agrees with the game's evaluator.
#include "ai/position.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace quintgr::ai

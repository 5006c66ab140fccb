// SPDX-License-Identifier: MIT
// Normal's close calls: with no temper they are the values' own choice (ties
// at random); with normal's they sometimes go the other way, but only
// between cells the values rate close.
#include "ai/search.h"

#include <gtest/gtest.h>

#include "ai/levels.h"
#include "ai/values.h"

namespace quintgr::ai {
namespace {

TEST(Search, CloseCallsGoAstrayOnlyBetweenCloseCells) {
  const Values& values = *ComputerValues(kBuiltInScoreTable);
  Grid first;
  Unseen rest;
  rest.Remove(0);
  first.Place(0, 0);
  const double whole = GridValue(first, rest, values);
  int turns = 0;
  int astray = 0;
  double worst = 0;
  Rng deals(7);
  for (int game = 0; game < 40; ++game) {
    std::array<int, 52> deck{};
    for (int i = 0; i < 52; ++i) deck[i] = i;
    Turn turn;
    for (int t = 0; t < 25; ++t) {
      std::swap(deck[t], deck[t + deals.Below(52 - t)]);
      turn.card = deck[t];
      turn.unseen.Remove(turn.card);
      const auto valueAfter = [&](int c) {
        Grid g = turn.grid;
        g.Place(c, turn.card);
        return static_cast<double>(GridValue(g, turn.unseen, values));
      };
      const int greedy = ValueGreedyCell(turn.grid, turn.unseen, turn.card, values);
      Rng none(static_cast<std::uint64_t>(game * 25 + t));
      // Cells the values rate alike are taken at random.
      EXPECT_EQ(valueAfter(CloseCallCell(turn, values, 1e-9, none)), valueAfter(greedy));
      Rng rng(static_cast<std::uint64_t>(game * 25 + t));
      const int cell = CloseCallCell(turn, values, 0.008, rng);
      ASSERT_TRUE((turn.grid.empty >> cell) & 1u);
      if (valueAfter(cell) != valueAfter(greedy)) {
        ++astray;
        worst = std::max(worst, valueAfter(greedy) - valueAfter(cell));
      }
      ++turns;
      turn.grid.Place(greedy, turn.card);
    }
  }
  EXPECT_GT(astray, turns / 50) << "normal never strays from the values' choice";
  EXPECT_LT(astray, turns / 3);
  EXPECT_LT(worst, 0.008 * whole * 8) << "a cell far below the best was taken";
}

}  // namespace
}  // namespace quintgr::ai

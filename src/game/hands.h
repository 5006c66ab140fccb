// SPDX-License-Identifier: MIT
// The hand evaluator: one line of five cells (0 = empty) scored as a poker
// hand by the points table in force.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "game/cards.h"

namespace quintgr {

enum HandCategory : int {
  RoyalFlush = 0,
  RunningFlush,
  FourOfAKind,
  Straight,
  FullHouse,
  ThreeOfAKind,
  Flush,
  TwoPairs,
  OnePair,
  Nothing,
};

// The points table: points per HandCategory.
using PointsTable = std::array<std::uint8_t, 10>;
// The table in force; entries 0..8 may be changed by the score-table file.
extern PointsTable ScoreTable;
extern const PointsTable kBuiltInScoreTable;
// The names of categories 0..8 as the rules screen shows them.
constexpr std::array<std::string_view, 9> CategoryLabels = {
    "Royal Flush", "Running Flush", "4 of a kind", "Straight", "Full House",
    "3 of a kind", "Flush",         "2 pairs",     "1 pair",
};

using LineCells = std::array<ImageIndex, 5>;

HandCategory ClassifyLine(const LineCells& cells);
// ScoreTable[ClassifyLine(cells)].
int EvaluateLine(const LineCells& cells);

}  // namespace quintgr

// SPDX-License-Identifier: MIT
// Learned values of partial lines: for each abstract line state and each
// number of empty cells left in the grid, the final points the line is
// expected to score when the rest of the game is played by the greedy
// policy on these same values. They are learned for one points table by
// self-play: play many random deals, average what each state's line ended
// with, play again with the better values, a few rounds.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ai/position.h"

namespace quintgr::ai {

struct Values {
  PointsTable table{};
  std::vector<float> v;  // [empties * StateCount + state], empties 0..24 after a placement

  float Of(const Line& line, const Unseen& unseen, int empties, bool row) const {
    if (line.n == 5) return table[FullLineCategory(line)];
    return v[static_cast<std::size_t>(empties) * StateCount +
             static_cast<std::size_t>(LineState(line, unseen, row))];
  }
};

// The first guess before any self-play: a line is worth what it scores now.
Values InitialValues(const PointsTable& table);

struct LearnEffort {
  int rounds = 4;             // self-play rounds, each starting from the last round's values
  int gamesPerRound = 60000;  // deals played per round
  int threads = 1;            // the result does not depend on it
};

// What the game learns a table with.
LearnEffort DefaultLearning();

// The values of the built-in points table, learned with DefaultLearning by
// the build (tools/ai/values_gen.cpp), laid out like Values::v. Part of
// qg_ai, not of the learning core that makes them.
extern const float BuiltInLineValues[];
Values BuiltInValues();

// Deterministic: the same table and rounds/games give the same values.
Values LearnValues(const PointsTable& table, const LearnEffort& effort);

// The cell (0..24, an empty one) for card that gains most by the values; the
// first such cell in cell order on a tie. unseen must already lack card.
int ValueGreedyCell(const Grid& grid, const Unseen& unseen, int card, const Values& values);

// The final points of a full grid.
int GridPoints(const Grid& grid, const PointsTable& table);

}  // namespace quintgr::ai

// SPDX-License-Identifier: MIT
// The players the levels and the benchmark are made of: random placement,
// the one-card greedy player, the values one card ahead, flat Monte Carlo
// with random rollouts, and Monte Carlo over the best cells by the learned
// values with rollouts played by the greedy policy on those values, to the
// end or for a few cards and then scored by the values. Every random number comes from the
// seed given, and a rollout's cards are drawn from the cards not seen yet:
// never from the order of the real deck.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "ai/position.h"
#include "ai/values.h"

namespace quintgr::ai {

// What a player is given for one placement. unseen already lacks card.
struct Turn {
  Grid grid;
  Unseen unseen;
  int card = 0;  // 0..51
};

int RandomCell(const Turn& turn, Rng& rng);
// Best points now by the points table; ties to a random one of them.
int ImmediateGreedyCell(const Turn& turn, const PointsTable& table, Rng& rng);

// The values' choice, with close calls that may go either way: each cell is
// taken with a chance proportional to e^-(d / (temper x T)), where d is how
// much less the values expect of its grid than of the best one's and T what
// they expect of a whole grid. A small temper makes a good player that
// slips where cells are close, and seldom where they are not.
int CloseCallCell(const Turn& turn, const Values& values, double temper, Rng& rng);

struct SearchEffort {
  int rollouts = 1000;          // per candidate cell, the same card sequences for every cell
  int candidates = 25;          // the best cells by the values that are searched
  bool randomRollouts = false;  // rollouts place cards at random instead of by the values
  int depth = 0;  // cards a rollout places before the values score the grid; 0: to the end
  // Rounds of rollouts: after each the better half of the cells go on to
  // twice as many more rollouts as the round before (rollouts is the first's).
  int rounds = 1;
  int threads = 1;              // the result does not depend on it
  const std::atomic<bool>* cancel = nullptr;
};

// The cell whose grid the values expect most of once the next card has
// been placed greedily: the mean over every card not seen yet.
int LookAheadCell(const Turn& turn, const Values& values, int candidates);

// The cell with the best total over the rollouts; on a tie the candidate
// the values rank higher. Returns the values' choice when cancelled.
int MonteCarloCell(const Turn& turn, const Values& values, const SearchEffort& effort,
                   std::uint64_t seed);

// The mean of rollouts 0 .. count - 1 of each of cells (empty cells of
// turn.grid), in points, as MonteCarloCell with this effort and seed plays
// them: what the search expects the grid's final total to be. Empty when
// cancelled.
std::vector<double> RolloutMeans(const Turn& turn, const Values& values, const SearchEffort& effort,
                                 std::uint64_t seed, const std::vector<int>& cells, int count);

}  // namespace quintgr::ai

// SPDX-License-Identifier: MIT
// Learned values of partial lines: for each abstract line state and each
// number of empty cells left in the grid, what the line adds to the grid's
// final points when the rest of the game is played by the greedy policy on
// these same values. A grid is worth the sum of its lines' values (a full
// line its points). They are learned for one points table by self-play
// (see values.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ai/position.h"

namespace quintgr::ai {

struct Values {
  PointsTable table{};
  std::vector<float> v;  // [empties * kStateCount + state], empties 0..24 after a placement
  // What v was made of: the learned weights of the full, middle and coarse
  // states (values.cpp), what the values file keeps. Empty when v was not learned.
  std::vector<float> weights;

  float Of(const Line& line, const Unseen& unseen, int empties, bool row) const {
    if (line.n == 5) return table[FullLineCategory(line)];
    return v[static_cast<std::size_t>(empties) * kStateCount +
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
// What the build learns the built-in table with: more self-play than the
// game can spend at start-up.
LearnEffort BuiltInLearning();

// Deterministic: the same table and rounds/games give the same values.
Values LearnValues(const PointsTable& table, const LearnEffort& effort);
// How many weights Values::weights holds when learned.
std::size_t LearnedWeightCount();

// LearnValues round by round, for a caller that runs a round's learners
// where it likes (the browser page spreads them over Web Workers): every
// round, each of the kLearnersPerRound learners plays its own seeded deals
// from the round's weights and step sizes (PlayLearner), and MergeRound
// takes all of them, in learner order, into the next round's weights. Done
// this way the values are exactly LearnValues'.
constexpr int kLearnersPerRound = 8;
struct Learning {
  PointsTable table{};
  int rounds = 0, round = 0;  // rounds to play, rounds merged so far
  int gamesPerLearner = 0;
  std::vector<float> weights;          // after the rounds merged so far
  std::vector<std::uint32_t> visits;   // times each weight was changed in them
};
// What one learner of a round gives back: its weights after its deals, and
// how often it changed each one (up to 65,535).
struct LearnerResult {
  std::vector<float> weights;
  std::vector<std::uint16_t> visits;
};
Learning StartLearning(const PointsTable& table, const LearnEffort& effort);
// The step size of each weight in the next round.
std::vector<float> RoundSteps(const Learning& learning);
// Learner number learner (0..kLearnersPerRound-1) of round round: result.weights
// holds the round's weights when called, the learner's after.
void PlayLearner(const PointsTable& table, int round, int learner, int games, const std::vector<float>& steps,
                 LearnerResult& result);
// Merges the round's learners (results[k] from learner k) and counts the round.
void MergeRound(Learning& learning, const std::vector<LearnerResult>& results, int threads);
// The values made of these weights, laid out as Values::weights.
Values ValuesOfWeights(const PointsTable& table, std::vector<float> weights);

// The cell (0..24, an empty one) for card that gains most by the values; the
// first such cell in cell order on a tie. unseen must already lack card.
// gain, when given, receives what the values gain by that cell.
int ValueGreedyCell(const Grid& grid, const Unseen& unseen, int card, const Values& values,
                    float* gain = nullptr);

// What the values say a grid is worth: the sum of its lines' values.
float GridValue(const Grid& grid, const Unseen& unseen, const Values& values);

// The final points of a full grid.
int GridPoints(const Grid& grid, const PointsTable& table);

}  // namespace quintgr::ai

// SPDX-License-Identifier: MIT
// Self-play learning of the line values, and the greedy policy on them.
//
// The values are learned by temporal differences over afterstates: the
// computer plays random deals greedily on the values it has so far (one
// placement in ten at random, so that the states it avoids are seen too);
// after each game the state after every placement moves towards a mix of
// what the grid was worth one placement later and what it ended with (the
// lambda-return), each weight by a step of its own that shrinks as the
// weight is seen more often: states met in every game settle, rare ones
// still learn from their first few visits. A grid is worth the sum of its
// lines' values, so a line's value learns what it adds to the whole grid's
// final points, not what the line scores alone. A line's value is the sum
// of three weights: one for its full state, one for the state without its
// counts of cards left, one for its pattern, flush and straight chances
// alone, so that what is learned of a state carries over to its like.
//
// Eight learners play their share of a round's deals from the same values
// and step sizes, each on its own seeded deals; the round then moves every
// weight by the mean change of the learners that changed it, and counts
// their visits for the next round's step sizes. The learners are the same
// whatever the number of threads that run them, so the values are too.
#include "ai/values.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "ai/parallel.h"

namespace quintgr::ai {

namespace {

constexpr int kMaxEmpties = 25;
constexpr std::size_t kSlots = static_cast<std::size_t>(kMaxEmpties) * kStateCount;

// A weight's step size in a round: kFirstStep * kStepVisits / (kStepVisits +
// the times it was changed in the rounds before), at least kLastStep.
constexpr double kFirstStep = 0.3;
constexpr double kStepVisits = 2000;
constexpr double kLastStep = 0.02;
// Share of the self-play placements made at random.
constexpr double kExplore = 0.1;
// Weight of the later returns in the lambda-return.
constexpr float kLambda = 0.8f;

// The weights of one learner: the full states, then the middle ones (the
// state without its counts of cards left), then the coarse ones (without
// its straight flushes too), each per number of empty cells after a
// placement. The parts dropped are the last of the packed state, so a
// division drops them.
constexpr int kMidDiv = kCardsLeftRadix;
constexpr int kCoarseDiv = kStraightFlushRadix * kCardsLeftRadix;
static_assert(kStateCount % kCoarseDiv == 0 && kCoarseDiv % kMidDiv == 0);
constexpr std::size_t kMidAt = kSlots;
constexpr std::size_t kCoarseAt = kMidAt + kSlots / kMidDiv;
constexpr std::size_t kWeights = kCoarseAt + kSlots / kCoarseDiv;

struct Learner {
  PointsTable table{};
  std::vector<float> w;
  // Times each weight was changed in this round, up to 65,535 (a weight
  // changed that often has reached the smallest step anyway).
  std::vector<std::uint16_t> visits;
  std::array<std::size_t, 3> At(std::size_t base, int state) const {
    const auto s = static_cast<std::size_t>(state);
    return {base + s, kMidAt + base / kMidDiv + s / kMidDiv, kCoarseAt + base / kCoarseDiv + s / kCoarseDiv};
  }
  // The first guess (the points the line's pattern scores now) and the weights.
  float Of(std::size_t base, int state) const {
    const auto at = At(base, state);
    return static_cast<float>(table[PatternCategory(PatternOf(state))]) + w[at[0]] + w[at[1]] +
           w[at[2]];
  }
  // Moves the state's weights by change times each one's step size.
  void Add(std::size_t base, int state, float change, const std::vector<float>& steps) {
    for (std::size_t i : At(base, state)) {
      w[i] += steps[i] * change;
      visits[i] = static_cast<std::uint16_t>(visits[i] + (visits[i] != 0xffff));
    }
  }
};

// Chooses a cell like ValueGreedyCell, the values looked up by value(base,
// state), and leaves the states of every line after the placement in
// states[] (-1 for full lines).
template <class Lookup>
int GreedyWithStates(const Grid& grid, const Unseen& unseen, int card, const PointsTable& table,
                     const Lookup& value, std::array<int, 10>& states, float* gainOut = nullptr) {
  const int empties = grid.Empties() - 1;
  const std::size_t base = static_cast<std::size_t>(empties) * kStateCount;
  std::array<float, 10> gain{};
  std::array<int, 10> oldStates{};
  std::array<int, 10> newStates{};
  for (int l = 0; l < 10; ++l) {
    const Line& line = grid.lines[l];
    if (line.n == 5) {
      oldStates[l] = newStates[l] = -1;
      continue;
    }
    oldStates[l] = LineState(line, unseen, l >= 5);
    Line next = line;
    next.Add(card);
    float after;
    if (next.n == 5) {
      after = table[FullLineCategory(next)];
      newStates[l] = -1;
    } else {
      newStates[l] = LineState(next, unseen, l >= 5);
      after = value(base, newStates[l]);
    }
    gain[l] = after - value(base, oldStates[l]);
  }
  int best = -1;
  float bestGain = 0;
  for (std::uint32_t m = grid.empty; m != 0; m &= m - 1) {
    const int cell = std::countr_zero(m);
    const float g = gain[ColumnOf(cell)] + gain[5 + RowOf(cell)];
    if (best < 0 || g > bestGain) {
      best = cell;
      bestGain = g;
    }
  }
  if (gainOut != nullptr) *gainOut = bestGain;
  states = oldStates;
  states[ColumnOf(best)] = newStates[ColumnOf(best)];
  states[5 + RowOf(best)] = newStates[5 + RowOf(best)];
  return best;
}

// The states of every line after card goes to cell, as GreedyWithStates
// leaves them.
void StatesAfter(const Grid& grid, const Unseen& unseen, int cell, int card,
                 std::array<int, 10>& states) {
  for (int l = 0; l < 10; ++l) {
    Line line = grid.lines[l];
    if (l == ColumnOf(cell) || l == 5 + RowOf(cell)) line.Add(card);
    states[static_cast<std::size_t>(l)] = line.n == 5 ? -1 : LineState(line, unseen, l >= 5);
  }
}

void PlayLearningGames(Learner& learner, int games, const std::vector<float>& steps,
                       std::uint64_t seed) {
  Rng rng(seed);
  std::array<int, 52> deck{};
  for (int i = 0; i < 52; ++i) deck[i] = i;
  const auto lookup = [&](std::size_t base, int state) { return learner.Of(base, state); };
  // What each afterstate of a game was: its lines' weights and its value.
  struct After {
    std::array<int, 10> states{};
    int n = 0;
    float value = 0;
  };
  std::array<After, 25> game{};
  for (int g = 0; g < games; ++g) {
    for (int i = 0; i < 25; ++i) std::swap(deck[i], deck[i + rng.Below(52 - i)]);
    Grid grid;
    Unseen unseen;
    std::array<int, 10> states{};
    for (int t = 0; t < 25; ++t) {
      const int card = deck[t];
      unseen.Remove(card);
      int cell = GreedyWithStates(grid, unseen, card, learner.table, lookup, states);
      if (rng.Unit() < kExplore) {
        const int other = NthEmpty(grid.empty, rng.Below(grid.Empties()));
        if (other != cell) StatesAfter(grid, unseen, other, card, states);
        cell = other;
      }
      grid.Place(cell, card);
      const std::size_t base = static_cast<std::size_t>(24 - t) * kStateCount;
      After& after = game[static_cast<std::size_t>(t)];
      after.n = 0;
      after.value = 0;
      for (int l = 0; l < 10; ++l) {
        const Line& line = grid.lines[l];
        if (line.n == 5) {
          after.value += learner.table[FullLineCategory(line)];
        } else {
          after.states[static_cast<std::size_t>(after.n++)] = states[static_cast<std::size_t>(l)];
          after.value += learner.Of(base, states[static_cast<std::size_t>(l)]);
        }
      }
    }
    // Backwards from the final points (the value of the full grid).
    float ret = game[24].value;
    for (int t = 23; t >= 0; --t) {
      const After& after = game[static_cast<std::size_t>(t)];
      ret = (1 - kLambda) * game[static_cast<std::size_t>(t + 1)].value + kLambda * ret;
      const float change = (ret - after.value) / static_cast<float>(3 * after.n);
      const std::size_t base = static_cast<std::size_t>(24 - t) * kStateCount;
      for (int i = 0; i < after.n; ++i) {
        learner.Add(base, after.states[static_cast<std::size_t>(i)], change, steps);
      }
    }
  }
}

// Moves every weight by the mean change of the learners that changed it and
// adds up their visits, slices of the weights on every thread.
void Merge(std::vector<float>& into, std::vector<std::uint32_t>& visits, const std::vector<LearnerResult>& learners,
           int threads) {
  constexpr std::size_t kParts = 64;
  const std::size_t slice = (kWeights + kParts - 1) / kParts;
  std::atomic<std::size_t> next{0};
  RunParallel(threads, [&](int) {
    for (std::size_t part = next++; part < kParts; part = next++) {
      const std::size_t end = std::min(kWeights, (part + 1) * slice);
      for (std::size_t i = part * slice; i < end; ++i) {
        float sum = 0;
        int changed = 0;
        for (const LearnerResult& l : learners) {
          const float d = l.weights[i] - into[i];
          sum += d;
          changed += d != 0;
          visits[i] += l.visits[i];
        }
        if (changed > 0) into[i] += sum / static_cast<float>(changed);
      }
    }
  });
}

}  // namespace

Values InitialValues(const PointsTable& table) {
  Values values;
  values.table = table;
  values.v.resize(kSlots);
  for (std::size_t i = 0; i < kSlots; ++i) {
    values.v[i] = table[PatternCategory(PatternOf(static_cast<int>(i % kStateCount)))];
  }
  return values;
}

LearnEffort DefaultLearning() { return LearnEffort{12, 40000, 1}; }

LearnEffort BuiltInLearning() { return LearnEffort{40, 64000, 1}; }

Learning StartLearning(const PointsTable& table, const LearnEffort& effort) {
  Learning learning;
  learning.table = table;
  learning.rounds = effort.rounds;
  learning.gamesPerLearner = std::max(1, effort.gamesPerRound / kLearnersPerRound);
  // The weights learn what the lines add to the first guess.
  learning.weights.assign(kWeights, 0.0f);
  learning.visits.assign(kWeights, 0);
  return learning;
}

std::vector<float> RoundSteps(const Learning& learning) {
  std::vector<float> steps(kWeights);
  for (std::size_t i = 0; i < kWeights; ++i) {
    steps[i] = static_cast<float>(
        std::max(kLastStep, kFirstStep * kStepVisits / (kStepVisits + learning.visits[i])));
  }
  return steps;
}

void PlayLearner(const PointsTable& table, int round, int learner, int games, const std::vector<float>& steps,
                 LearnerResult& result) {
  std::uint64_t tableSeed = 0;
  for (std::uint8_t p : table) tableSeed = tableSeed * 257 + p;
  Learner l;
  l.table = table;
  l.w = std::move(result.weights);
  l.visits.assign(kWeights, 0);
  PlayLearningGames(l, games, steps,
                    MixSeed(tableSeed, static_cast<std::uint64_t>(round), static_cast<std::uint64_t>(learner)));
  result.weights = std::move(l.w);
  result.visits = std::move(l.visits);
}

void MergeRound(Learning& learning, const std::vector<LearnerResult>& results, int threads) {
  Merge(learning.weights, learning.visits, results, threads);
  ++learning.round;
}

Values LearnValues(const PointsTable& table, const LearnEffort& effort) {
  Learning learning = StartLearning(table, effort);
  const int threads = std::clamp(effort.threads, 1, kLearnersPerRound);
  std::vector<LearnerResult> results(kLearnersPerRound);
  while (learning.round < learning.rounds) {
    const std::vector<float> steps = RoundSteps(learning);
    std::atomic<int> next{0};
    RunParallel(threads, [&](int) {
      for (int k = next++; k < kLearnersPerRound; k = next++) {
        LearnerResult& result = results[static_cast<std::size_t>(k)];
        result.weights = learning.weights;
        PlayLearner(table, learning.round, k, learning.gamesPerLearner, steps, result);
      }
    });
    MergeRound(learning, results, threads);
  }
  return ValuesOfWeights(table, std::move(learning.weights));
}

std::size_t LearnedWeightCount() { return kWeights; }

Values ValuesOfWeights(const PointsTable& table, std::vector<float> weights) {
  Learner learner;
  learner.table = table;
  learner.w = std::move(weights);
  Values values;
  values.table = table;
  values.v.resize(kSlots);
  for (std::size_t i = 0; i < kSlots; ++i) {
    values.v[i] = learner.Of(i / kStateCount * kStateCount, static_cast<int>(i % kStateCount));
  }
  values.weights = std::move(learner.w);
  return values;
}

int ValueGreedyCell(const Grid& grid, const Unseen& unseen, int card, const Values& values,
                    float* gain) {
  std::array<int, 10> states;
  return GreedyWithStates(grid, unseen, card, values.table,
                          [&](std::size_t base, int state) {
                            return values.v[base + static_cast<std::size_t>(state)];
                          },
                          states, gain);
}

float GridValue(const Grid& grid, const Unseen& unseen, const Values& values) {
  const int empties = grid.Empties();
  float total = 0;
  for (int l = 0; l < 10; ++l) total += values.Of(grid.lines[l], unseen, empties, l >= 5);
  return total;
}

int GridPoints(const Grid& grid, const PointsTable& table) {
  int total = 0;
  for (const Line& line : grid.lines) total += table[FullLineCategory(line)];
  return total;
}

}  // namespace quintgr::ai

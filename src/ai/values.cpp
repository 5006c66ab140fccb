// SPDX-License-Identifier: MIT
// Self-play learning of the line values, and the greedy policy on them.
#include "ai/values.h"

#include <atomic>

#include "ai/parallel.h"

namespace quintgr::ai {

namespace {

constexpr int MaxEmpties = 25;
constexpr std::size_t Slots = static_cast<std::size_t>(MaxEmpties) * StateCount;
// Weight of the coarser estimate, in games, when a state was seldom seen.
constexpr double Prior = 8.0;
// Share of the self-play placements made at random, so that states the
// policy avoids are seen too.
constexpr double Explore = 0.05;

struct Stats {
  std::vector<std::int64_t> sum = std::vector<std::int64_t>(Slots);
  std::vector<std::int32_t> count = std::vector<std::int32_t>(Slots);
  std::int64_t points = 0;  // grid totals of the games played
  void Add(const Stats& o) {
    points += o.points;
    for (std::size_t i = 0; i < Slots; ++i) {
      sum[i] += o.sum[i];
      count[i] += o.count[i];
    }
  }
};

// Chooses a cell like ValueGreedyCell and leaves the states of every line
// after the placement in states[] (-1 for full lines).
int GreedyWithStates(const Grid& grid, const Unseen& unseen, int card, const Values& values,
                     std::array<int, 10>& states) {
  const int empties = grid.Empties() - 1;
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
    const std::size_t base = static_cast<std::size_t>(empties) * StateCount;
    float after;
    if (next.n == 5) {
      after = values.table[FullLineCategory(next)];
      newStates[l] = -1;
    } else {
      newStates[l] = LineState(next, unseen, l >= 5);
      after = values.v[base + static_cast<std::size_t>(newStates[l])];
    }
    gain[l] = after - values.v[base + static_cast<std::size_t>(oldStates[l])];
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
  states = oldStates;
  states[ColumnOf(best)] = newStates[ColumnOf(best)];
  states[5 + RowOf(best)] = newStates[5 + RowOf(best)];
  return best;
}

void PlayLearningGames(const Values& values, int games, double explore, std::uint64_t seed,
                       Stats& stats) {
  Rng rng(seed);
  std::array<int, 52> deck{};
  for (int i = 0; i < 52; ++i) deck[i] = i;
  std::array<std::array<int, 10>, MaxEmpties> seen{};
  for (int g = 0; g < games; ++g) {
    for (int i = 0; i < 25; ++i) std::swap(deck[i], deck[i + rng.Below(52 - i)]);
    Grid grid;
    Unseen unseen;
    for (int t = 0; t < 25; ++t) {
      const int card = deck[t];
      unseen.Remove(card);
      std::array<int, 10>& states = seen[static_cast<std::size_t>(24 - t)];
      int cell = GreedyWithStates(grid, unseen, card, values, states);
      if (explore > 0 && rng.Unit() < explore) {
        int k = rng.Below(grid.Empties());
        std::uint32_t m = grid.empty;
        while (k-- > 0) m &= m - 1;
        const int other = std::countr_zero(m);
        if (other != cell) {
          Line col = grid.lines[ColumnOf(other)];
          Line row = grid.lines[5 + RowOf(other)];
          // The states kept for the chosen cell's lines go back to before.
          for (int l : {ColumnOf(cell), 5 + RowOf(cell)}) {
            states[l] = LineState(grid.lines[l], unseen, l >= 5);
          }
          col.Add(card);
          row.Add(card);
          states[ColumnOf(other)] = col.n == 5 ? -1 : LineState(col, unseen, false);
          states[5 + RowOf(other)] = row.n == 5 ? -1 : LineState(row, unseen, true);
          cell = other;
        }
      }
      grid.Place(cell, card);
    }
    stats.points += GridPoints(grid, values.table);
    for (int l = 0; l < 10; ++l) {
      const int points = values.table[FullLineCategory(grid.lines[l])];
      for (int e = 1; e < MaxEmpties; ++e) {
        const int s = seen[static_cast<std::size_t>(e)][l];
        if (s < 0) continue;
        const std::size_t slot =
            static_cast<std::size_t>(e) * StateCount + static_cast<std::size_t>(s);
        stats.sum[slot] += points;
        ++stats.count[slot];
      }
    }
  }
}

Values FromStats(const PointsTable& table, const Stats& stats) {
  Values values;
  values.table = table;
  values.v.assign(Slots, 0.0f);
  std::vector<double> midSum(MidCount), midCount(MidCount);
  std::array<double, PatternCount> patSum{}, patCount{};
  for (int e = 0; e < MaxEmpties; ++e) {
    std::fill(midSum.begin(), midSum.end(), 0.0);
    std::fill(midCount.begin(), midCount.end(), 0.0);
    patSum.fill(0.0);
    patCount.fill(0.0);
    const std::size_t base = static_cast<std::size_t>(e) * StateCount;
    for (int s = 0; s < StateCount; ++s) {
      const double sum = static_cast<double>(stats.sum[base + static_cast<std::size_t>(s)]);
      const double n = stats.count[base + static_cast<std::size_t>(s)];
      midSum[static_cast<std::size_t>(MidState(s))] += sum;
      midCount[static_cast<std::size_t>(MidState(s))] += n;
      patSum[static_cast<std::size_t>(PatternOf(s))] += sum;
      patCount[static_cast<std::size_t>(PatternOf(s))] += n;
    }
    for (int s = 0; s < StateCount; ++s) {
      const auto p = static_cast<std::size_t>(PatternOf(s));
      const auto m = static_cast<std::size_t>(MidState(s));
      const double now = table[PatternCategory(PatternOf(s))];
      const double pat = (patSum[p] + Prior * now) / (patCount[p] + Prior);
      const double mid = (midSum[m] + Prior * pat) / (midCount[m] + Prior);
      const std::size_t slot = base + static_cast<std::size_t>(s);
      values.v[slot] = static_cast<float>((static_cast<double>(stats.sum[slot]) + Prior * mid) /
                                          (stats.count[slot] + Prior));
    }
  }
  return values;
}

}  // namespace

Values InitialValues(const PointsTable& table) {
  Values values;
  values.table = table;
  values.v.resize(Slots);
  for (std::size_t i = 0; i < Slots; ++i) {
    values.v[i] = table[PatternCategory(PatternOf(static_cast<int>(i % StateCount)))];
  }
  return values;
}

LearnEffort DefaultLearning() { return LearnEffort{4, 60000, 1}; }

Values LearnValues(const PointsTable& table, const LearnEffort& effort) {
  constexpr int Chunk = 2000;
  std::uint64_t tableSeed = 0;
  for (std::uint8_t p : table) tableSeed = tableSeed * 257 + p;
  Values values = InitialValues(table);
  Values best;
  std::int64_t bestPoints = -1;
  const int threads = std::max(1, effort.threads);
  // Round r plays with the values learned in round r - 1. A round's values
  // can play worse than the last ones (the abstract states blur what the
  // policy changed), so the values whose games scored best are kept.
  for (int round = 0; round <= effort.rounds; ++round) {
    const int chunks = (effort.gamesPerRound + Chunk - 1) / Chunk;
    std::vector<Stats> perThread(static_cast<std::size_t>(std::min(threads, chunks)));
    std::atomic<int> next{0};
    auto work = [&](int t) {
      Stats& stats = perThread[static_cast<std::size_t>(t)];
      for (int c = next++; c < chunks; c = next++) {
        const int games = std::min(Chunk, effort.gamesPerRound - c * Chunk);
        PlayLearningGames(
            values, games, Explore,
            MixSeed(tableSeed, static_cast<std::uint64_t>(round), static_cast<std::uint64_t>(c)),
            stats);
      }
    };
    RunParallel(static_cast<int>(perThread.size()), work);
    for (std::size_t t = 1; t < perThread.size(); ++t) perThread[0].Add(perThread[t]);
    if (round > 0 && perThread[0].points > bestPoints) {
      bestPoints = perThread[0].points;
      best = values;
    }
    if (round < effort.rounds) values = FromStats(table, perThread[0]);
  }
  return best;
}

int ValueGreedyCell(const Grid& grid, const Unseen& unseen, int card, const Values& values) {
  std::array<int, 10> states;
  return GreedyWithStates(grid, unseen, card, values, states);
}

int GridPoints(const Grid& grid, const PointsTable& table) {
  int total = 0;
  for (const Line& line : grid.lines) total += table[FullLineCategory(line)];
  return total;
}

}  // namespace quintgr::ai

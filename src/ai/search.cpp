// SPDX-License-Identifier: MIT
// The searching players. A Monte Carlo search scores each candidate cell by
// playing the rest of the game many times from the cards not seen yet; the
// k-th rollout deals the same cards to every candidate (common random
// numbers), so the comparison between cells is not drowned by the luck of
// the deal. Totals are whole numbers, so splitting the rollouts over threads
// gives exactly the same sums.
#include "ai/search.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ai/parallel.h"

namespace quintgr::ai {

namespace {

// The cells ranked by the values' gain, best first (stable in cell order).
std::vector<int> RankedCells(const Turn& turn, const Values& values) {
  const int empties = turn.grid.Empties() - 1;
  std::array<float, 10> gain{};
  for (int l = 0; l < 10; ++l) {
    const Line& line = turn.grid.lines[l];
    if (line.n == 5) continue;
    Line next = line;
    next.Add(turn.card);
    gain[l] = values.Of(next, turn.unseen, empties, l >= 5) -
              values.Of(line, turn.unseen, empties, l >= 5);
  }
  // Empty columns are interchangeable, and so are empty rows: only the
  // first of each is worth searching.
  int firstEmptyColumn = -1;
  int firstEmptyRow = -1;
  for (int i = 4; i >= 0; --i) {
    if (turn.grid.lines[i].n == 0) firstEmptyColumn = i;
    if (turn.grid.lines[5 + i].n == 0) firstEmptyRow = i;
  }
  std::vector<int> cells;
  for (std::uint32_t m = turn.grid.empty; m != 0; m &= m - 1) {
    const int cell = std::countr_zero(m);
    const bool spareColumn =
        turn.grid.lines[ColumnOf(cell)].n == 0 && ColumnOf(cell) != firstEmptyColumn;
    const bool spareRow = turn.grid.lines[5 + RowOf(cell)].n == 0 && RowOf(cell) != firstEmptyRow;
    if (!spareColumn && !spareRow) cells.push_back(cell);
  }
  std::stable_sort(cells.begin(), cells.end(), [&](int a, int b) {
    return gain[ColumnOf(a)] + gain[5 + RowOf(a)] > gain[ColumnOf(b)] + gain[5 + RowOf(b)];
  });
  return cells;
}

}  // namespace

int RandomCell(const Turn& turn, Rng& rng) {
  return NthEmpty(turn.grid.empty, rng.Below(turn.grid.Empties()));
}

int ImmediateGreedyCell(const Turn& turn, const PointsTable& table, Rng& rng) {
  std::array<int, 10> gain{};
  for (int l = 0; l < 10; ++l) {
    Line line = turn.grid.lines[l];
    if (line.n == 5) continue;
    const int before =
        line.n == 0 ? 0 : table[PatternCategory(PatternOf(LineState(line, turn.unseen, false)))];
    line.Add(turn.card);
    const int after = line.n == 5
                          ? table[FullLineCategory(line)]
                          : table[PatternCategory(PatternOf(LineState(line, turn.unseen, false)))];
    gain[l] = after - before;
  }
  int best = 0;
  int ties = 0;
  int cell = -1;
  for (std::uint32_t m = turn.grid.empty; m != 0; m &= m - 1) {
    const int c = std::countr_zero(m);
    const int g = gain[ColumnOf(c)] + gain[5 + RowOf(c)];
    // Every cell may lose points (a full house that pays less than three of
    // a kind): the least loss is the best then.
    if (cell < 0 || g > best) {
      best = g;
      ties = 1;
      cell = c;
    } else if (g == best && rng.Below(++ties) == 0) {
      cell = c;
    }
  }
  return cell;
}

namespace {

// e^-x for x >= 0, from additions and multiplications alone, so that every
// processor and every library gives the same number.
double ExpMinus(double x) {
  x = std::min(x, 40.0) / 64;
  double term = 1;
  double sum = 1;
  for (int k = 1; k <= 8; ++k) {
    term *= -x / k;
    sum += term;
  }
  for (int k = 0; k < 6; ++k) sum *= sum;  // (e^-x/64)^64
  return sum;
}

}  // namespace

int CloseCallCell(const Turn& turn, const Values& values, double temper, Rng& rng) {
  const std::vector<int> cells = RankedCells(turn, values);
  // What a grid is expected to score in all: the values of the grid after
  // its first card, the same for every turn of the game.
  Grid first;
  Unseen rest;
  rest.Remove(0);
  first.Place(0, 0);
  const double scale = std::max(1e-3, temper * GridValue(first, rest, values));
  std::vector<double> weights(cells.size());
  double total = 0;
  double best = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    Grid grid = turn.grid;
    grid.Place(cells[i], turn.card);
    const double value = grid.empty == 0 ? static_cast<double>(GridPoints(grid, values.table))
                                         : GridValue(grid, turn.unseen, values);
    if (i == 0 || value > best) best = value;
    weights[i] = value;
  }
  for (double& w : weights) {
    w = ExpMinus((best - w) / scale);
    total += w;
  }
  double u = rng.Unit() * total;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (u < weights[i]) return cells[i];
    u -= weights[i];
  }
  return cells.front();
}

int LookAheadCell(const Turn& turn, const Values& values, int candidates) {
  std::vector<int> cells = RankedCells(turn, values);
  cells.resize(std::min(cells.size(), static_cast<std::size_t>(std::max(1, candidates))));
  int best = cells.front();
  double bestScore = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    Grid grid = turn.grid;
    grid.Place(cells[i], turn.card);
    double score = 0;
    if (grid.empty == 0) {
      score = GridPoints(grid, values.table);
    } else {
      int n = 0;
      for (int c = 0; c < 52; ++c) {
        if (!turn.unseen.Has(c)) continue;
        Unseen unseen = turn.unseen;
        unseen.Remove(c);
        float gain = 0;
        ValueGreedyCell(grid, unseen, c, values, &gain);
        score += GridValue(grid, unseen, values) + gain;
        ++n;
      }
      score /= n;
    }
    if (i == 0 || score > bestScore) {
      best = cells[i];
      bestScore = score;
    }
  }
  return best;
}

namespace {

// Adds rollouts first .. last - 1 of every cell to totals (1/64 points).
// False when cancelled.
bool Rollouts(const Turn& turn, const Values& values, const SearchEffort& effort,
              std::uint64_t seed, const std::vector<int>& cells, int first, int last,
              std::vector<std::int64_t>& totals) {
  std::vector<int> pool;
  for (int c = 0; c < 52; ++c) {
    if (turn.unseen.Has(c)) pool.push_back(c);
  }
  const int toCome = turn.grid.Empties() - 1;
  const int play = effort.depth > 0 ? std::min(toCome, effort.depth) : toCome;
  const int threads = std::max(1, std::min(effort.threads, last - first));
  std::vector<std::vector<std::int64_t>> sums(static_cast<std::size_t>(threads),
                                              std::vector<std::int64_t>(cells.size()));
  std::atomic<bool> stopped{false};
  auto work = [&](int t) {
    std::vector<int> deck = pool;
    std::vector<std::int64_t>& sum = sums[static_cast<std::size_t>(t)];
    for (int k = first + t; k < last; k += threads) {
      if (effort.cancel != nullptr && (k & 15) == 0 && effort.cancel->load()) {
        stopped = true;
        return;
      }
      // Rollout k's cards depend on k alone, not on the rollouts before it.
      Rng rng(MixSeed(seed, static_cast<std::uint64_t>(k)));
      std::copy(pool.begin(), pool.end(), deck.begin());
      for (int i = 0; i < play; ++i) {
        std::swap(deck[static_cast<std::size_t>(i)],
                  deck[static_cast<std::size_t>(i + rng.Below(static_cast<int>(deck.size()) - i))]);
      }
      const std::uint64_t placeSeed = rng.Next();
      for (std::size_t i = 0; i < cells.size(); ++i) {
        Grid grid = turn.grid;
        Unseen unseen = turn.unseen;
        grid.Place(cells[i], turn.card);
        Rng placeRng(placeSeed);
        for (int j = 0; j < play; ++j) {
          const int card = deck[static_cast<std::size_t>(j)];
          unseen.Remove(card);
          const int cell = effort.randomRollouts
                               ? NthEmpty(grid.empty, placeRng.Below(grid.Empties()))
                               : ValueGreedyCell(grid, unseen, card, values);
          grid.Place(cell, card);
        }
        // Whole numbers, so that the sums are alike however the rollouts
        // were spread over threads.
        sum[i] += play == toCome ? 64 * GridPoints(grid, values.table)
                                 : std::lround(64.0 * GridValue(grid, unseen, values));
      }
    }
  };
  RunParallel(threads, work);
  if (stopped) return false;
  for (const auto& sum : sums) {
    for (std::size_t i = 0; i < cells.size(); ++i) totals[i] += sum[i];
  }
  return true;
}

}  // namespace

std::vector<double> RolloutMeans(const Turn& turn, const Values& values, const SearchEffort& effort,
                                 std::uint64_t seed, const std::vector<int>& cells, int count) {
  std::vector<std::int64_t> totals(cells.size());
  if (!Rollouts(turn, values, effort, seed, cells, 0, count, totals)) return {};
  std::vector<double> means(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) means[i] = static_cast<double>(totals[i]) / (64.0 * count);
  return means;
}

int MonteCarloCell(const Turn& turn, const Values& values, const SearchEffort& effort,
                   std::uint64_t seed) {
  std::vector<int> cells = RankedCells(turn, values);
  if (cells.size() == 1 || effort.rollouts <= 0) return cells.front();
  cells.resize(std::min(cells.size(), static_cast<std::size_t>(std::max(1, effort.candidates))));
  std::vector<std::int64_t> totals(cells.size());
  // Each round gives the cells still in the running more rollouts (the
  // same ones for every cell), then keeps the better half by their totals
  // so far; on a tie the cell the values rank higher.
  int done = 0;
  int batch = effort.rollouts;
  for (int round = 0; round < std::max(1, effort.rounds); ++round) {
    if (!Rollouts(turn, values, effort, seed, cells, done, done + batch, totals)) {
      return cells.front();
    }
    done += batch;
    if (round + 1 == std::max(1, effort.rounds) || cells.size() <= 1) break;
    std::vector<std::size_t> order(cells.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t x, std::size_t y) { return totals[x] > totals[y]; });
    order.resize((order.size() + 1) / 2);
    std::sort(order.begin(), order.end());  // back in the values' ranking
    std::vector<int> kept;
    std::vector<std::int64_t> keptTotals;
    for (std::size_t i : order) {
      kept.push_back(cells[i]);
      keptTotals.push_back(totals[i]);
    }
    cells = kept;
    totals = keptTotals;
    batch *= 2;
  }
  std::size_t best = 0;
  for (std::size_t i = 1; i < cells.size(); ++i) {
    if (totals[i] > totals[best]) best = i;
  }
  return cells[best];
}

}  // namespace quintgr::ai

// SPDX-License-Identifier: MIT
// The searching players. A Monte Carlo search scores each candidate cell by
// playing the rest of the game many times from the cards not seen yet; the
// k-th rollout deals the same cards to every candidate (common random
// numbers), so the comparison between cells is not drowned by the luck of
// the deal. Totals are whole numbers, so splitting the rollouts over threads
// gives exactly the same sums.
#include "ai/search.h"

#include <algorithm>
#include <vector>

#include "ai/parallel.h"

namespace quintgr::ai {

namespace {

int NthEmpty(std::uint32_t empty, int k) {
  while (k-- > 0) empty &= empty - 1;
  return std::countr_zero(empty);
}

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
  int best = -1;
  int ties = 0;
  int cell = -1;
  for (std::uint32_t m = turn.grid.empty; m != 0; m &= m - 1) {
    const int c = std::countr_zero(m);
    const int g = gain[ColumnOf(c)] + gain[5 + RowOf(c)];
    if (g > best) {
      best = g;
      ties = 1;
      cell = c;
    } else if (g == best && rng.Below(++ties) == 0) {
      cell = c;
    }
  }
  return cell;
}

int MonteCarloCell(const Turn& turn, const Values& values, const SearchEffort& effort,
                   std::uint64_t seed) {
  std::vector<int> cells = RankedCells(turn, values);
  if (cells.size() == 1 || effort.rollouts <= 0) return cells.front();
  cells.resize(std::min(cells.size(), static_cast<std::size_t>(std::max(1, effort.candidates))));

  std::vector<int> pool;
  for (int c = 0; c < 52; ++c) {
    if (turn.unseen.Has(c)) pool.push_back(c);
  }
  const int toCome = turn.grid.Empties() - 1;
  const int threads = std::max(1, std::min(effort.threads, effort.rollouts));
  std::vector<std::vector<std::int64_t>> totals(static_cast<std::size_t>(threads),
                                                std::vector<std::int64_t>(cells.size()));
  std::atomic<bool> stopped{false};
  auto work = [&](int t) {
    std::vector<int> deck = pool;
    std::vector<std::int64_t>& sum = totals[static_cast<std::size_t>(t)];
    for (int k = t; k < effort.rollouts; k += threads) {
      if (effort.cancel != nullptr && (k & 15) == 0 && effort.cancel->load()) {
        stopped = true;
        return;
      }
      // Rollout k's cards depend on k alone, not on the rollouts before it.
      Rng rng(MixSeed(seed, static_cast<std::uint64_t>(k)));
      std::copy(pool.begin(), pool.end(), deck.begin());
      for (int i = 0; i < toCome; ++i) {
        std::swap(deck[static_cast<std::size_t>(i)],
                  deck[static_cast<std::size_t>(i + rng.Below(static_cast<int>(deck.size()) - i))]);
      }
      const std::uint64_t placeSeed = rng.Next();
      for (std::size_t i = 0; i < cells.size(); ++i) {
        Grid grid = turn.grid;
        Unseen unseen = turn.unseen;
        grid.Place(cells[i], turn.card);
        Rng placeRng(placeSeed);
        for (int j = 0; j < toCome; ++j) {
          const int card = deck[static_cast<std::size_t>(j)];
          unseen.Remove(card);
          const int cell = effort.randomRollouts
                               ? NthEmpty(grid.empty, placeRng.Below(grid.Empties()))
                               : ValueGreedyCell(grid, unseen, card, values);
          grid.Place(cell, card);
        }
        sum[i] += GridPoints(grid, values.table);
      }
    }
  };
  RunParallel(threads, work);
  if (stopped) return cells.front();

  std::size_t best = 0;
  std::int64_t bestTotal = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    std::int64_t total = 0;
    for (const auto& sum : totals) total += sum[i];
    if (i == 0 || total > bestTotal) {
      best = i;
      bestTotal = total;
    }
  }
  return cells[best];
}

}  // namespace quintgr::ai

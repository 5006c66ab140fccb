// SPDX-License-Identifier: MIT
// The three levels of the computer opponent, and the learned values per
// points table they stand on.
//
// easy   the greedy policy on the learned line values (the cell whose lines
//        gain most), with one placement in five at random.
// normal the values' choice with close calls that may go either way: each
//        cell with a chance that falls off exponentially with how much less
//        the values expect of its grid than of the best one, in steps of 0.8 %
//        of what they expect of a whole grid (CloseCallCell).
// hard   Monte Carlo over the 16 best cells by the values: each is scored by
//        rollouts that place the next 8 cards with that greedy policy, then
//        let the values score the grid, the same deals for every cell; 1,000
//        rollouts each, then the better half 2,000 more, and so on for four
//        rounds.
//
// The values of a points table are learned by self-play the first time the
// table is seen (PrepareComputer) and kept for the rest of the run; those of
// the built-in table were learned by the build, with more self-play.
#include "ai/computer_player.h"

#include <algorithm>
#include <bit>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "ai/levels.h"
#include "ai/parallel.h"
#include "ai/search.h"
#include "ai/values.h"
#include "ai/values_file.h"
#include "game/splitmix.h"

namespace quintgr::ai {

namespace {

// Share of easy's placements made at random.
constexpr double kEasySlips = 0.2;
// Normal's close calls: the temper of CloseCallCell.
constexpr double kNormalTemper = 0.008;
// Hard's search: candidate cells, rollouts per cell in the first round,
// rounds, cards a rollout places.
struct Search {
  int candidates, rollouts, rounds, depth;
};
constexpr Search kHardSearch{16, 1000, 4, 8};

std::mutex cacheMutex;
std::map<PointsTable, std::shared_ptr<const Values>> cache;

// The built-in table's values given by ProvideBuiltInValues, if any.
std::shared_ptr<const Values> provided;

std::shared_ptr<const Values> BuiltInValues() {
  std::lock_guard lock(cacheMutex);
  if (provided != nullptr) return provided;
#ifndef QUINTGR_LEARN_EVERY_TABLE
  Values values;
  if (DecodeValues(std::span(BuiltInValuesFile, BuiltInValuesFileSize), values) &&
      values.table == kBuiltInScoreTable) {
    provided = std::make_shared<const Values>(std::move(values));
  }
#endif
  return provided;
}

std::shared_ptr<const Values> ValuesFor(const PointsTable& table, const LearnSettings* learn) {
  if (learn == nullptr) {
    {
      std::lock_guard lock(cacheMutex);
      auto it = cache.find(table);
      if (it != cache.end()) return it->second;
    }
    if (table == kBuiltInScoreTable) {
      if (auto values = BuiltInValues()) return values;
    }
  }
  const LearnSettings settings = learn != nullptr ? *learn : LearnSettings{};
  LearnEffort effort = DefaultLearning();
  effort.gamesPerRound =
      std::max(200, static_cast<int>(static_cast<long long>(effort.gamesPerRound) *
                                     std::max(settings.workPercent, 1) / 100));
  effort.threads = settings.threads > 0
                       ? settings.threads
                       : ThreadCount();
  auto values = std::make_shared<const Values>(LearnValues(table, effort));
  std::lock_guard lock(cacheMutex);
  cache[table] = values;
  return values;
}

int Scaled(int count, int percent) {
  return std::max(
      1, static_cast<int>(static_cast<long long>(count) * std::clamp(percent, 1, 100) / 100));
}

// Hard's search (the one level that searches) at the share of its work
// asked.
SearchEffort LevelEffort(const ChoiceSettings& settings) {
  const Search& search = kHardSearch;
  SearchEffort effort;
  effort.candidates = search.candidates;
  effort.rollouts = Scaled(search.rollouts, settings.workPercent);
  effort.rounds = search.rounds;
  effort.depth = search.depth;
  effort.threads = std::max(1, settings.threads);
  effort.cancel = settings.cancel;
  return effort;
}

// What ChooseCell sees of a situation with a card to place, and the seed
// of its search.
struct Choice {
  Turn turn;
  std::uint64_t seed;
};

Choice ChoiceOf(const Position& position, ImageIndex card, std::uint64_t seed) {
  Choice c{Turn{position.grid, position.unseen, card - 1}, 0};
  c.turn.unseen.Remove(c.turn.card);
  c.seed = MixSeed(seed, static_cast<std::uint64_t>(25 - c.turn.grid.Empties()),
                   static_cast<std::uint64_t>(c.turn.card));
  return c;
}

}  // namespace

bool ProvideBuiltInValues(std::span<const std::uint8_t> file) {
  Values values;
  if (!DecodeValues(file, values) || values.table != kBuiltInScoreTable) return false;
  auto shared = std::make_shared<const Values>(std::move(values));
  std::lock_guard lock(cacheMutex);
  provided = shared;
  cache.erase(kBuiltInScoreTable);
  return true;
}

void ProvideLearnedValues(const PointsTable& table, std::vector<float> weights) {
  auto values = std::make_shared<const Values>(ValuesOfWeights(table, std::move(weights)));
  std::lock_guard lock(cacheMutex);
  cache[table] = values;
}

std::shared_ptr<const Values> ComputerValues(const PointsTable& table) {
  return ValuesFor(table, nullptr);
}

void PrepareComputer(const PointsTable& table) { ValuesFor(table, nullptr); }

void PrepareComputer(const PointsTable& table, const LearnSettings& learn) {
  ValuesFor(table, &learn);
}

Cell ChooseCell(const Situation& s, const ChoiceSettings& settings) {
  const Position position = MakePosition(s.board, s.dealt);
  // No empty cell: nothing to choose. A card that is no card: any empty cell.
  if (position.grid.empty == 0) return {};
  if (s.card < 1 || s.card > 52) {
    const int first = std::countr_zero(position.grid.empty);
    return {ColumnOf(first) + 1, RowOf(first) + 1};
  }
  const std::shared_ptr<const Values> values = ValuesFor(s.table, nullptr);
  const auto [turn, seed] = ChoiceOf(position, s.card, settings.seed);
  int cell;
  const bool cancelled = settings.cancel != nullptr && settings.cancel->load();
  if (cancelled) {
    cell = ValueGreedyCell(turn.grid, turn.unseen, turn.card, *values);
  } else if (settings.level == Level::Easy) {
    Rng rng(seed);
    cell = rng.Unit() < kEasySlips ? RandomCell(turn, rng)
                                  : ValueGreedyCell(turn.grid, turn.unseen, turn.card, *values);
  } else if (settings.level == Level::Normal) {
    Rng rng(seed);
    cell = CloseCallCell(turn, *values, kNormalTemper, rng);
  } else {
    cell = MonteCarloCell(turn, *values, LevelEffort(settings), seed);
  }
  return {ColumnOf(cell) + 1, RowOf(cell) + 1};
}

std::uint64_t TurnSeed(std::uint64_t gameSeed, int turn) {
  return SplitMix64(gameSeed * 64 + static_cast<std::uint64_t>(turn));
}

std::vector<double> ExpectedTotals(const Situation& s, const ChoiceSettings& settings,
                                   std::span<const Cell> cells) {
  const Position position = MakePosition(s.board, s.dealt);
  if (s.card < 1 || s.card > 52 || cells.empty()) return {};
  std::vector<int> indexes;
  for (const Cell& c : cells) {
    const int cell = (c.column - 1) * 5 + (c.row - 1);
    if (c.column < 1 || c.column > 5 || c.row < 1 || c.row > 5 || (position.grid.empty >> cell & 1u) == 0) {
      return {};
    }
    indexes.push_back(cell);
  }
  const std::shared_ptr<const Values> values = ValuesFor(s.table, nullptr);
  const auto [turn, seed] = ChoiceOf(position, s.card, settings.seed);
  const SearchEffort effort = LevelEffort(settings);
  // As many rollouts as the search gives the cell it chooses: those of
  // every round. With the last card placed the total is known.
  int count = 0;
  for (int round = 0, batch = effort.rollouts; round < std::max(1, effort.rounds); ++round, batch *= 2) {
    count += batch;
  }
  if (turn.grid.Empties() == 1) count = 1;
  return RolloutMeans(turn, *values, effort, seed, indexes, count);
}

}  // namespace quintgr::ai

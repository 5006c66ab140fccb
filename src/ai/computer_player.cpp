// The three levels of the computer opponent, and the learned values per
// points table they stand on.
//
// easy   the one-card greedy player: the best points now, ties at random;
//        it builds pairs and takes a straight or flush only when it falls in.
// normal the greedy policy on the learned line values: instant.
// hard   Monte Carlo over the best cells by the values, each scored by
//        rollouts that finish the game with the normal level's policy, the
//        same deals for every cell.
//
// The values of a points table are learned by self-play the first time the
// table is seen (PrepareComputer) and kept for the rest of the run.
#include "ai/computer_player.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "ai/search.h"
#include "ai/values.h"

namespace quintgr::ai {

namespace {

constexpr int HardRollouts = 400;
constexpr int HardCandidates = 6;
constexpr LearnEffort FullLearning{4, 60000, 1};

std::mutex cacheMutex;
std::map<PointsTable, std::shared_ptr<const Values>> cache;

std::shared_ptr<const Values> ValuesFor(const PointsTable& table, const LearnSettings* learn) {
  {
    std::lock_guard lock(cacheMutex);
    auto it = cache.find(table);
    if (it != cache.end() && learn == nullptr) return it->second;
  }
  const LearnSettings settings = learn != nullptr ? *learn : LearnSettings{};
  LearnEffort effort = FullLearning;
  if (const char* r = std::getenv("QG_ROUNDS")) effort.rounds = std::atoi(r);
  effort.gamesPerRound =
      std::max(200, static_cast<int>(static_cast<long long>(effort.gamesPerRound) *
                                     std::max(settings.workPercent, 1) / 100));
  effort.threads = settings.threads > 0
                       ? settings.threads
                       : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
  auto values = std::make_shared<const Values>(LearnValues(table, effort));
  std::lock_guard lock(cacheMutex);
  cache[table] = values;
  return values;
}

int Scaled(int count, int percent) {
  return std::max(1, static_cast<int>(static_cast<long long>(count) * std::clamp(percent, 1, 100) / 100));
}

}  // namespace

void PrepareComputer(const std::array<std::uint8_t, 10>& table) { ValuesFor(table, nullptr); }

void PrepareComputer(const std::array<std::uint8_t, 10>& table, const LearnSettings& learn) {
  ValuesFor(table, &learn);
}

Cell ChooseCell(const Situation& s, const Settings& settings) {
  const std::shared_ptr<const Values> values = ValuesFor(s.table, nullptr);
  const Position position = MakePosition(s.board, s.dealt);
  Turn turn{position.grid, position.unseen, s.card - 1};
  turn.unseen.Remove(turn.card);
  const std::uint64_t seed =
      MixSeed(settings.seed, static_cast<std::uint64_t>(25 - turn.grid.Empties()),
              static_cast<std::uint64_t>(turn.card));
  int cell;
  const bool cancelled = settings.cancel != nullptr && settings.cancel->load();
  if (cancelled) {
    cell = ValueGreedyCell(turn.grid, turn.unseen, turn.card, *values);
  } else if (settings.level == Level::Easy) {
    Rng rng(seed);
    cell = ImmediateGreedyCell(turn, s.table, rng);
  } else if (settings.level == Level::Normal) {
    cell = ValueGreedyCell(turn.grid, turn.unseen, turn.card, *values);
  } else {
    SearchEffort effort;
    effort.rollouts = Scaled(std::getenv("QG_R") ? std::atoi(std::getenv("QG_R")) : HardRollouts, settings.workPercent);
    effort.candidates = std::getenv("QG_K") ? std::atoi(std::getenv("QG_K")) : HardCandidates;
    effort.threads = std::max(1, settings.threads);
    effort.cancel = settings.cancel;
    cell = MonteCarloCell(turn, *values, effort, seed);
  }
  return {ColumnOf(cell) + 1, RowOf(cell) + 1};
}

}  // namespace quintgr::ai

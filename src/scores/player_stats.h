// SPDX-License-Identifier: MIT
// Each person's record, counted from the game history: the games, the mean
// and best totals, the mean of the last ten, and the results against each
// kind of opponent. Games in which the person asked for hints are counted
// apart and left out of the rest, as they are out of the high scores.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/game_record.h"

namespace quintgr {

struct Results {
  int won = 0, lost = 0, tied = 0;
  long margin = 0;  // the sum of own total minus the opponent's
  int Games() const { return won + lost + tied; }
};

struct PlayerStats {
  std::string name;  // as recorded
  int games = 0;     // played without hints
  long sum = 0;
  int best = 0;
  std::vector<int> last;  // the totals of the last ten games, oldest first
  std::array<Results, kPlayerKindCount> against{};  // by the opponent's kind
  int hinted = 0;  // games with hints, not counted above
};

// Every person of the games (oldest first), by name in byte order.
std::vector<PlayerStats> CountStats(const std::vector<GameRecord>& games);

// One block per person: a line with the games, mean, best and the mean of
// the last ten, then a line per kind of opponent met, with the games won,
// lost and tied and the mean margin.
std::string FormatStats(const std::vector<PlayerStats>& stats);

}  // namespace quintgr

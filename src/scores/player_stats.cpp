// SPDX-License-Identifier: MIT
#include "scores/player_stats.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>

namespace quintgr {

namespace {

constexpr std::size_t kLastGames = 10;

std::string OneDecimal(double value, bool sign = false) {
  char text[32];
  std::snprintf(text, sizeof text, sign ? "%+.1f" : "%.1f", value);
  std::string s = text;
  if (s == "-0.0" || s == "+0.0") s = sign ? "+0.0" : "0.0";
  return s;
}

std::string Pad(std::string text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string Padded(std::string text, std::size_t width) {
  return text.size() < width ? text + std::string(width - text.size(), ' ') : text;
}

}  // namespace

std::vector<PlayerStats> CountStats(const std::vector<GameRecord>& games) {
  std::map<std::string, PlayerStats> byName;
  for (const GameRecord& g : games) {
    for (std::size_t p = 0; p < 2; ++p) {
      const RecordedPlayer& me = g.players[p];
      if (me.kind != PlayerKind::Person) continue;
      PlayerStats& s = byName[me.name];
      s.name = me.name;
      if (me.hinted) {
        ++s.hinted;
        continue;
      }
      const RecordedPlayer& other = g.players[1 - p];
      ++s.games;
      s.sum += me.total;
      s.best = s.games == 1 ? me.total : std::max(s.best, me.total);
      s.last.push_back(me.total);
      if (s.last.size() > kLastGames) s.last.erase(s.last.begin());
      Results& r = s.against[static_cast<std::size_t>(other.kind)];
      if (me.total > other.total) ++r.won;
      else if (me.total < other.total) ++r.lost;
      else ++r.tied;
      r.margin += me.total - other.total;
    }
  }
  std::vector<PlayerStats> stats;
  for (auto& [name, s] : byName) stats.push_back(std::move(s));
  return stats;
}

std::string FormatStats(const std::vector<PlayerStats>& stats) {
  std::string text;
  for (const PlayerStats& s : stats) {
    if (!text.empty()) text += '\n';
    text += s.name + ": " + std::to_string(s.games) + (s.games == 1 ? " game" : " games");
    if (s.games > 0) {
      const double lastMean =
          static_cast<double>(std::accumulate(s.last.begin(), s.last.end(), 0L)) / static_cast<double>(s.last.size());
      text += ", mean " + OneDecimal(static_cast<double>(s.sum) / s.games) + ", best " + std::to_string(s.best) +
              ", mean of the last " + std::to_string(s.last.size()) + " " + OneDecimal(lastMean);
    }
    text += "\n";
    for (int k = 0; k < kPlayerKindCount; ++k) {
      const Results& r = s.against[static_cast<std::size_t>(k)];
      if (r.Games() == 0) continue;
      text += "  against " + Padded(std::string(PlayerKindName(static_cast<PlayerKind>(k))), 16) +
              Pad(std::to_string(r.won), 4) + " won" + Pad(std::to_string(r.lost), 4) + " lost" +
              Pad(std::to_string(r.tied), 4) + " tied, mean margin " +
              OneDecimal(static_cast<double>(r.margin) / r.Games(), true) + "\n";
    }
    if (s.hinted > 0) {
      text += "  and " + std::to_string(s.hinted) + (s.hinted == 1 ? " game" : " games") +
              " with hints, not counted\n";
    }
  }
  return text;
}

}  // namespace quintgr

// SPDX-License-Identifier: MIT
// The review and the record, printed. The review's figures come from the
// hard level's search with fixed seeds (ai/review.h), spread over the
// cores as the computer's own work is; the record is counted from the
// history (scores/player_stats.h).
#include "app/coach.h"

#include <iostream>
#include <vector>

#include "ai/parallel.h"
#include "ai/review.h"
#include "app/startup.h"
#include "platform/render.h"
#include "scores/history_file.h"
#include "scores/player_stats.h"

namespace quintgr {

namespace {

std::string HistoryHolds(const std::string& file, std::size_t n) {
  return "the game history" + (file.empty() ? std::string() : " \"" + file + "\"") +
         " holds " + std::to_string(n) + (n == 1 ? " game" : " games");
}

}  // namespace

bool PrintReview(const Settings& settings, std::string& error) {
  std::vector<PlayerGame> reviewed;
  if (settings.reviewCode) {
    reviewed.push_back(*settings.reviewCode);
  } else {
    const std::string file = HistoryPlaceOf(settings).file;
    std::vector<GameRecord> games;
    if (!ReadHistory(file, games, error)) return false;
    const auto n = static_cast<std::size_t>(settings.reviewNumber);
    if (n > games.size()) {
      error = "--review=" + std::to_string(n) + ": " + HistoryHolds(file, games.size());
      return false;
    }
    const GameRecord& game = games[games.size() - n];
    for (int p = 0; p < 2; ++p) {
      if (game.players[static_cast<std::size_t>(p)].kind == PlayerKind::Person) reviewed.push_back(game.Player(p));
    }
    // A game of no person (written by hand or by another program): both sides.
    if (reviewed.empty()) {
      for (int p = 0; p < 2; ++p) reviewed.push_back(game.Player(p));
    }
  }
  ai::ReviewSettings review;
  review.workPercent = settings.computerWorkPercent;
  review.threads = settings.computerThreads > 0 ? settings.computerThreads : ai::ThreadCount();
  for (std::size_t i = 0; i < reviewed.size(); ++i) {
    const PlayerGame& game = reviewed[i];
    ai::PrepareComputer(game.table);
    if (i > 0) std::cout << '\n';
    std::cout << ai::FormatReview(game, ai::ReviewGame(game, review), platform::Cp437ToUtf8(game.player.name))
              << std::flush;
  }
  return true;
}

bool PrintStats(const Settings& settings, std::string& error) {
  const std::string file = HistoryPlaceOf(settings).file;
  std::vector<GameRecord> games;
  if (!ReadHistory(file, games, error)) return false;
  std::vector<PlayerStats> shown = CountStats(games);
  for (PlayerStats& s : shown) s.name = platform::Cp437ToUtf8(s.name);
  // The name as typed on the command line, against the names as shown.
  const std::string& wanted = *settings.stats;
  if (!wanted.empty()) std::erase_if(shown, [&](const PlayerStats& s) { return s.name != wanted; });
  if (shown.empty() && !wanted.empty()) {
    error = "--stats: \"" + wanted + "\" has played no game; " + HistoryHolds(file, games.size());
    return false;
  }
  if (shown.empty()) std::cerr << "quintgr: no person's game in the history yet\n" << std::flush;
  std::cout << FormatStats(shown) << std::flush;
  return true;
}

}  // namespace quintgr

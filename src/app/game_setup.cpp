// SPDX-License-Identifier: MIT
// The history's place and the game of a replay; see game_setup.h.
#include "app/game_setup.h"

#include <vector>

#include "app/file_places.h"
#include "app/game_history.h"

namespace quintgr {

void SetUpHistory(const Settings& settings) {
  HistoryFolder.clear();
  if (settings.noHistory) {
    HistoryFileName.clear();
  } else if (!settings.history.empty()) {
    HistoryFileName = settings.history;
  } else {
    HistoryFileName = DefaultHistoryFile();
    HistoryFolder = UserDataFolder();
  }
}

bool FindReplay(Settings& settings, std::string& error) {
  if (settings.replayCode) {
    GameRecord record;
    record.deal = settings.replayCode->deal;
    record.table = settings.replayCode->table;
    record.cards = settings.replayCode->cards;
    record.players[0] = settings.replayCode->player;
    settings.replay = record;
    settings.replayOneSide = true;
  }
  if (settings.replayNumber == 0) return true;
  std::vector<GameRecord> games;
  if (!ReadHistory(HistoryFileName, games, error)) return false;
  const auto n = static_cast<std::size_t>(settings.replayNumber);
  if (n > games.size()) {
    error = "--replay=" + std::to_string(n) + ": the game history" +
            (HistoryFileName.empty() ? std::string() : " \"" + HistoryFileName + "\"") + " holds " +
            std::to_string(games.size()) + (games.size() == 1 ? " game" : " games");
    return false;
  }
  settings.replay = games[games.size() - n];
  return true;
}

}  // namespace quintgr

// The players and the history as the options set them; see game_setup.h.
#include "app/game_setup.h"

#include <vector>

#include "app/computer_turn.h"
#include "app/file_places.h"
#include "app/game_history.h"
#include "app/game_loop.h"
#include "app/turn_players.h"
#include "screens/text_screens.h"

namespace quintgr {

void SetUpHistory(const Options& options) {
  HistoryFolder.clear();
  if (options.noHistory) {
    HistoryFileName.clear();
  } else if (!options.history.empty()) {
    HistoryFileName = options.history;
  } else {
    HistoryFileName = DefaultHistoryFile();
    HistoryFolder = UserDataFolder();
  }
}

bool SetUpPlayers(const Options& options, std::string& error) {
  if (options.computer) {
    TurnPlayers[1] = TurnPlayer::Computer;
    AutomaticOpponent = true;
    ComputerLevel = *options.computer;
  }
  if (options.against) {
    Challenge = options.against;
    TurnPlayers[1] = TurnPlayer::Recorded;
    RecordedCells[1] = Challenge->player.cells;
    AutomaticOpponent = true;
    OpponentName = Challenge->player.name;
  }
  if (options.replayNumber > 0) {
    std::vector<GameRecord> games;
    if (!ReadHistory(HistoryFileName, games, error)) return false;
    const auto n = static_cast<std::size_t>(options.replayNumber);
    if (n > games.size()) {
      error = "--replay=" + std::to_string(n) + ": the game history" +
              (HistoryFileName.empty() ? std::string() : " \"" + HistoryFileName + "\"") + " holds " +
              std::to_string(games.size()) + (games.size() == 1 ? " game" : " games");
      return false;
    }
    Replay = games[games.size() - n];
  }
  if (options.replayCode) {
    // A code holds one player's game: it fills the left grid.
    GameRecord record;
    record.deal = options.replayCode->deal;
    record.table = options.replayCode->table;
    record.cards = options.replayCode->cards;
    record.players[0] = options.replayCode->player;
    Replay = record;
    ReplayOneSide = true;
  }
  if (Replay) {
    Replaying = true;
    TurnPlayers = {TurnPlayer::Recorded, ReplayOneSide ? TurnPlayer::Nobody : TurnPlayer::Recorded};
  }
  return true;
}

}  // namespace quintgr

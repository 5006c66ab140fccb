// SPDX-License-Identifier: MIT
// The game history file; see game_history.h.
#include "app/game_history.h"

#include <iostream>

#include "app/file_places.h"
#include "app/turn_players.h"
#include "app/turn_state.h"
#include "game/board.h"
#include "game/game_code.h"
#include "game/hands.h"
#include "game/history_line.h"
#include "platform/dos.h"
#include "platform/host_files.h"
#include "platform/render.h"
#include "platform/warnings.h"
#include "screens/text_screens.h"

namespace quintgr {

std::string HistoryFileName;
std::string HistoryFolder;
void (*GameRecorded)(const GameRecord& game) = nullptr;

namespace {

// About 200,000 games; a file beyond this is not read (nor replaced).
constexpr std::size_t kHistoryCap = 64u * 1024 * 1024;

PlayerKind KindOf(int player, const Settings& settings) {
  switch (TurnPlayers[static_cast<std::size_t>(player)]) {
    case TurnPlayer::Computer:
      return settings.computer == ai::Level::Easy   ? PlayerKind::ComputerEasy
             : settings.computer == ai::Level::Hard ? PlayerKind::ComputerHard
                                                    : PlayerKind::ComputerNormal;
    case TurnPlayer::Recorded:
      return PlayerKind::Recorded;
    default:
      return PlayerKind::Person;
  }
}

}  // namespace

std::string DefaultHistoryFile() {
  const std::string folder = UserDataFolder();
  return folder.empty() ? "" : folder + "/quintgr.games";
}

GameRecord RecordOfThisGame(const Settings& settings) {
  GameRecord g;
  const DosDate d = GetDate();
  const DosTime t = GetTime();
  g.when = {d.year, d.month, d.day, t.hour, t.minute, t.second};
  g.deal = GameDeal;
  g.table = ScoreTable;
  for (std::size_t k = 0; k < 25; ++k) g.cards[k] = Deck[k + 1];
  for (int p = 0; p < 2; ++p) {
    RecordedPlayer& player = g.players[static_cast<std::size_t>(p)];
    player.kind = KindOf(p, settings);
    player.name = PlayerName[static_cast<std::size_t>(p)].substr(0, kRecordedNameLimit);
    player.cells = PlacedCells[static_cast<std::size_t>(p)];
    player.total = Scores[static_cast<std::size_t>(p)].Total;
  }
  return g;
}

void AddToHistory(const GameRecord& game) {
  if (HistoryFileName.empty()) return;
  const auto warn = [](const std::string& why) {
    platform::Warn(why + "; this game is not in the history");
  };
  if (!platform::MakeFolders(HistoryFolder)) {
    warn("cannot make the folder \"" + HistoryFolder + "\" for the game history");
    return;
  }
  const platform::ChangeResult added = platform::AppendToFile(
      HistoryFileName, [&game](std::optional<char> last) { return HistoryAppendix(last, game); }, kHistoryCap);
  if (added.change == platform::Change::Failed) {
    warn("the game history \"" + HistoryFileName + "\" cannot be written (" + added.reason + ")");
  } else if (added.change != platform::Change::Done) {
    warn("the game history \"" + HistoryFileName + "\" is kept as it is (" + added.reason + ")");
  }
}

bool ReadHistory(const std::string& path, std::vector<GameRecord>& games, std::string& error) {
  std::string text;
  if (!path.empty() && platform::ReadWholeFile(path, kHistoryCap, text) == platform::ReadResult::Unreadable) {
    error = "cannot read the game history \"" + path + "\" (no regular file, no permission or over 64 MB)";
    return false;
  }
  std::vector<std::string> warnings;
  games = ReadHistoryText(text, warnings);
  for (const std::string& w : warnings) platform::Warn(path + ": " + w + " (skipped)");
  return true;
}

void PrintGames(const std::vector<GameRecord>& games, int count) {
  const std::size_t shown = std::min(games.size(), static_cast<std::size_t>(count));
  for (std::size_t i = games.size() - shown; i < games.size(); ++i) {
    const GameRecord& g = games[i];
    std::string when = FormatRecordTime(g.when);
    when[10] = ' ';
    std::cout << games.size() - i << '\t' << when;
    for (const RecordedPlayer& p : g.players) std::cout << '\t' << platform::Cp437ToUtf8(p.name) << '\t' << p.total;
    for (int p = 0; p < 2; ++p) std::cout << '\t' << EncodeGameCode(g.Player(p));
    std::cout << '\n';
  }
  std::cout << std::flush;
}

}  // namespace quintgr

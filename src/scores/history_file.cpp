// SPDX-License-Identifier: MIT
// The game history file; see history_file.h.
#include "scores/history_file.h"

#include <iostream>

#include "game/game_code.h"
#include "game/history_line.h"
#include "platform/host_files.h"
#include "platform/render.h"
#include "platform/warnings.h"

namespace quintgr {

void (*GameRecorded)(const GameRecord& game) = nullptr;

namespace {

// About 200,000 games; a file beyond this is not read (nor replaced).
constexpr std::size_t kHistoryCap = 64u * 1024 * 1024;

}  // namespace

HistoryPlace ChooseHistoryPlace(bool keepNone, const std::string& named, const std::string& dataFolder) {
  if (keepNone) return {};
  if (!named.empty()) return {named, ""};
  if (dataFolder.empty()) return {};
  return {dataFolder + "/quintgr.games", dataFolder};
}

void AddToHistory(const HistoryPlace& place, const GameRecord& game) {
  if (place.file.empty()) return;
  const auto warn = [](const std::string& why) {
    platform::Warn(why + "; this game is not in the history");
  };
  if (!platform::MakeFolders(place.folder)) {
    warn("cannot make the folder \"" + place.folder + "\" for the game history");
    return;
  }
  const platform::ChangeResult added = platform::AppendToFile(
      place.file, [&game](std::optional<char> last) { return HistoryAppendix(last, game); }, kHistoryCap);
  if (added.change == platform::Change::Failed) {
    warn("the game history \"" + place.file + "\" cannot be written (" + added.reason + ")");
  } else if (added.change != platform::Change::Done) {
    warn("the game history \"" + place.file + "\" is kept as it is (" + added.reason + ")");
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
    // The deal number last, so that readers of the first eight fields keep working.
    std::cout << '\t' << (g.deal > 0 ? std::to_string(g.deal) : "-") << '\n';
  }
  std::cout << std::flush;
}

GameRecord ReplayOfCode(const PlayerGame& code) {
  GameRecord record;
  record.deal = code.deal;
  record.table = code.table;
  record.cards = code.cards;
  record.players[0] = code.player;
  return record;
}

}  // namespace quintgr

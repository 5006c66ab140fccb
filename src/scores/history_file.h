// SPDX-License-Identifier: MIT
// The game history: every game played to the end is added as one line to
// quintgr.games in the user's data folder (game-folder mode included), or
// to the file --history names; --no-history keeps none. The line format is
// in game/history_line.h. Adding a game rewrites the file whole through a
// temporary file, so a crash, a full disk or a kill leaves the old file as
// it was; a file there that cannot be read is never replaced.
#pragma once

#include <string>
#include <vector>

#include "game/game_record.h"

namespace quintgr {

// Where the history is kept.
struct HistoryPlace {
  std::string file;    // "" when no history is kept
  std::string folder;  // when not empty, created (0700, with its parents) before the first write
};
// The page's hook: called with each game once it has been recorded.
extern void (*GameRecorded)(const GameRecord& game);

// The history file's place: none (keepNone, for --no-history), the one
// named, or else quintgr.games in dataFolder (the user's data folder, made
// when first written; none when it is "").
HistoryPlace ChooseHistoryPlace(bool keepNone, const std::string& named, const std::string& dataFolder);

// Adds the game to the place's file; a reason on standard error when it cannot.
void AddToHistory(const HistoryPlace& place, const GameRecord& game);

// The games of a history file, oldest first; each line skipped is reported
// on standard error. False, with the reason, when the file is there but
// cannot be read; a missing file is an empty history.
bool ReadHistory(const std::string& path, std::vector<GameRecord>& games, std::string& error);

// --games: the last count games on standard output, one per line: its number
// for --replay (1 for the last game), the date and time, each player's name
// and total, each player's code, and the deal number ("-" for a shuffle by
// the time of day), separated by tabs.
void PrintGames(const std::vector<GameRecord>& games, int count);

// The game a replay of a game code plays back: the code's player on the
// left, its deal, table and cards.
GameRecord ReplayOfCode(const PlayerGame& code);

}  // namespace quintgr

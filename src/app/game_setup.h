// What the options say about the players and the game history, applied the
// same way by the desktop program and the page: who plays player 2, a
// challenge (--against) or a replay (--replay), and where the history is.
#pragma once

#include <string>

#include "app/options.h"

namespace quintgr {

// The history file's place: none (--no-history), the one named, or
// quintgr.games in the user's data folder (made when first written).
void SetUpHistory(const Options& options);
// Player 2 (the computer, a recorded player), and the game of a challenge
// or of a replay. --replay=N reads the history: false, with the reason in
// error, when it cannot be read or holds fewer games.
bool SetUpPlayers(const Options& options, std::string& error);

}  // namespace quintgr

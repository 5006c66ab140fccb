// SPDX-License-Identifier: MIT
// What the program prints about the games of the history, then ends: the
// review of a game (--review) and each person's record (--stats).
#pragma once

#include <string>

#include "app/settings.h"

namespace quintgr {

// --review=CODE: that player's game; --review=N: each person of the Nth last
// game of the history. On standard output; false, with the reason in error,
// when the history cannot be read or holds fewer games.
bool PrintReview(const Settings& settings, std::string& error);

// --stats[=NAME]: every person's record in the history, or NAME's alone.
// False, with the reason in error, when the history cannot be read or NAME
// has played no game in it.
bool PrintStats(const Settings& settings, std::string& error);

}  // namespace quintgr

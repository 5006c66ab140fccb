// SPDX-License-Identifier: MIT
// What the settings ask of the game history, applied the same way by the
// desktop program and the page: where the history is kept, and the game a
// replay plays back.
#pragma once

#include <string>

#include "app/settings.h"

namespace quintgr {

// The history file's place: none (--no-history), the one named, or
// quintgr.games in the user's data folder (made when first written).
void SetUpHistory(const Settings& settings);
// settings.replay from --replay=CODE, or from the history for --replay=N:
// false, with the reason in error, when it cannot be read or holds fewer
// games.
bool FindReplay(Settings& settings, std::string& error);

}  // namespace quintgr

// SPDX-License-Identifier: MIT
// Program start-up: file names, presence tests, the points table, graphics,
// and the mouse pointer range or the keyboard cursor picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/settings.h"
#include "scores/history_file.h"

namespace quintgr {

// What the settings ask of the game history, applied the same way by the
// desktop program and the page. The history file's place: none
// (--no-history), the one named, or quintgr.games in the user's data
// folder (made when first written).
HistoryPlace HistoryPlaceOf(const Settings& settings);
// settings.replay from --replay=CODE, or from the history for --replay=N:
// false, with the reason in error, when it cannot be read or holds fewer
// games.
bool FindReplay(Settings& settings, std::string& error);

void StartGraphics();
void StopGraphics();
// Runs the start-up steps and hands over to the game loop; never returns.
[[noreturn]] void RunProgram(const Settings& settings);

}  // namespace quintgr

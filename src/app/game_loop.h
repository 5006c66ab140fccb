// SPDX-License-Identifier: MIT
// The loop of games.
#pragma once

#include <cstdint>

#include "app/settings.h"
#include "app/turn_state.h"

namespace quintgr {

// Plays games until "Play again ?" is answered No; with settings.computer
// player 2 is the computer, with settings.deal the first game plays that
// deal and each next one the deal after it (settings.dealToday: the date's
// deal). With settings.against every game deals the recorded cards and
// player 2 places them where the recorded player did; with settings.replay
// the recorded game is played back and the run ends at its end notice.
[[noreturn]] void RunGameLoop(const Settings& settings);

}  // namespace quintgr

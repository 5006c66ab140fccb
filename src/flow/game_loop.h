// SPDX-License-Identifier: MIT
// The loop of games.
#pragma once

#include <cstdint>

#include "flow/turn_state.h"

namespace quintgr {

// Plays games until "Play again ?" is answered No; with plan.computer
// player 2 is the computer, with plan.deal the first game plays that deal
// and each next one the deal after it (plan.dealToday: the date's deal).
// With plan.against every game deals the recorded cards and player 2
// places them where the recorded player did; with plan.replay the recorded
// game is played back and the run ends at its end notice.
[[noreturn]] void RunGameLoop(const GamePlan& plan);

}  // namespace quintgr

// SPDX-License-Identifier: MIT
// The loop of games.
#pragma once

#include <cstdint>

#include "app/settings.h"
#include "app/turn_state.h"

namespace quintgr {


// Plays games until "Play again ?" is answered No; with settings.computer
// player 2 is the computer, with settings.deal the first game plays that
// deal and each next one the deal after it.
[[noreturn]] void RunGameLoop(const Settings& settings);

}  // namespace quintgr

// SPDX-License-Identifier: MIT
// Program start-up: file names, presence tests, the points table, graphics,
// and the mouse pointer range or the keyboard cursor picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/turn_state.h"

namespace quintgr {


void StartGraphics();
void StopGraphics();
// Runs the start-up steps and hands over to the game loop; never returns.
[[noreturn]] void RunProgram(const Settings& settings);

}  // namespace quintgr

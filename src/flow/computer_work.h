// SPDX-License-Identifier: MIT
// Where the computer's work runs while the program waits for it: on a
// worker thread of the program (computer_work_thread.cpp), or in the
// browser in a Web Worker of the page, a second instance of the engine
// (computer_work_web.cpp). One piece of work at a time: the preparation for
// a points table at start-up, then one choice per turn.
#pragma once

#include <array>
#include <cstdint>

#include "ai/computer_player.h"

namespace quintgr {

// Starts learning or loading the values for table (builtIn: it is the
// built-in table, whose values come with the program).
void BeginPreparing(const std::array<std::uint8_t, 10>& table, bool builtIn, const ai::LearnSettings& learn);
// Starts choosing a cell for s; the answer is WorkAnswer() once done.
void BeginChoosing(const ai::Situation& s, const ai::ChoiceSettings& settings);
// Whether the work started last is done (true when there is none). Does not
// wait.
bool WorkDone();
// Waits for the work without serving anything meanwhile.
void AwaitWork();
// The cell of the last choice; {0, 0} when the work failed.
ai::Cell WorkAnswer();

}  // namespace quintgr

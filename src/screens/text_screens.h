// SPDX-License-Identifier: MIT
// The text-mode screens: the rules and points screen and the name entry.
#pragma once

#include <array>
#include <string>

namespace quintgr {

extern std::array<std::string, 2> PlayerName;  // at most 255 characters each
// Player 2 is the computer (--computer): its name is not asked but shown as
// answered, and its results do not enter the high-score list.
extern const char* const ComputerName;  // "Computer"

void ShowRulesScreen();
// Reads both names; with computerSecond the second prompt is shown already
// answered with ComputerName, without waiting.
void AskPlayerNames(std::string& first, std::string& second, bool computerSecond = false);

}  // namespace quintgr

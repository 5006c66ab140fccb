// SPDX-License-Identifier: MIT
// The text-mode screens: the rules and points screen and the name entry.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace quintgr {

extern std::array<std::string, 2> PlayerName;  // at most 255 characters each
// Player 2's name when it is the computer (--computer).
extern const char* const ComputerName;  // "Computer"

void ShowRulesScreen();
// Reads both names; with secondName (the computer's, a recorded player's)
// the second prompt is shown already answered with it, without waiting.
void AskPlayerNames(std::string& first, std::string& second,
                    const std::optional<std::string>& secondName = std::nullopt);

}  // namespace quintgr

// The text-mode screens: the rules and points screen and the name entry.
#pragma once

#include <array>
#include <string>

namespace quintgr {

extern std::array<std::string, 2> PlayerName;  // at most 255 characters each
// Player 2 is no person at this screen (the computer, or a recorded game):
// its name is not asked but shown as answered with OpponentName, and its
// results do not enter the high-score list.
extern bool AutomaticOpponent;
extern std::string OpponentName;  // "Computer", or the recorded player's name

void ShowRulesScreen();
// Reads both names; with AutomaticOpponent the second prompt is shown already
// answered with OpponentName, without waiting.
void AskPlayerNames(std::string& first, std::string& second);

}  // namespace quintgr

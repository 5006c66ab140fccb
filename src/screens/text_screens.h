// The text-mode screens: the rules and points screen and the name entry.
#pragma once

#include <array>
#include <string>

namespace quintgr {

extern std::array<std::string, 2> PlayerName;  // at most 255 characters each

void ShowRulesScreen();
void AskPlayerNames(std::string& first, std::string& second);

}  // namespace quintgr

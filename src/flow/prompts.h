// SPDX-License-Identifier: MIT
// The yes/no prompts at the bottom of the board screen, and the end notice.
#pragma once

#include <string_view>

namespace quintgr {

char AskYesNo(std::string_view question);  // 'Y' or 'N'
bool AskQuit();
bool AskPlayAgain();
bool AskSamePlayers();
void ShowEndNotice();

}  // namespace quintgr

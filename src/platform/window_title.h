// SPDX-License-Identifier: MIT
// The window's title: no part of the 1990 picture, so the game can say there
// what it plays (the deal, a challenge, a replay) and how a challenge ended.
#pragma once

#include <string>

namespace platform {

// Sets the title (UTF-8); the window shows it, a headless run keeps it with
// its screen files. "Quintagridell" until the game sets another.
void SetWindowTitle(const std::string& title);

}  // namespace platform

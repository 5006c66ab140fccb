// SPDX-License-Identifier: MIT
// What happens in the game, told outside the 1990 picture to whoever can
// use it: the browser page says it below the picture and to a screen reader;
// the window and a headless run keep nothing of it.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// kind: what the page does with it ("say": words for a listener; the other
// kinds carry facts, fields separated by tabs: see game_news.cpp in flow).
// text in UTF-8.
void GameNews(std::string_view kind, const std::string& text);

}  // namespace platform

// SPDX-License-Identifier: MIT
#include "platform/game_news.h"

#include "platform/backend.h"

namespace platform {

void GameNews(std::string_view kind, const std::string& text) { TheBackend().News(kind, text); }

}  // namespace platform

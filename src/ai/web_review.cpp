// SPDX-License-Identifier: MIT
// The review of a game in the browser's Web Worker (web/ai_worker.js): the
// page sends a game code, the worker begins the review, works it out a card
// at a time (telling the page after each, for its progress line and its
// rows) and then asks for the whole text, the same the desktop program
// prints. The review being worked out is kept here between the calls; the
// worker serves one message at a time.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "ai/computer_player.h"
#include "ai/review.h"
#include "game/game_code.h"
#include "platform/cp437.h"

namespace {

quintgr::PlayerGame Game;
quintgr::ai::GameReview Review;

// The recorded name (code page 437) as the page shows it.
std::string NameText(std::string_view name) {
  std::string out;
  for (char ch : name) {
    const char32_t c = platform::kCp437[static_cast<std::uint8_t>(ch)];
    if (c < 0x20) {
      out += ' ';
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The text into out (at most capacity bytes); its length, negative when it
// was refused.
int Give(const std::string& text, char* out, int capacity, bool refused = false) {
  const int n = std::min(static_cast<int>(text.size()), std::max(capacity, 0));
  std::memcpy(out, text.data(), static_cast<std::size_t>(n));
  return refused ? -n : n;
}

}  // namespace

extern "C" {

// Begins the review of the code's game: its values prepared (the built-in
// table's from the values file given, valuesSize bytes, when it is good;
// another table's learned here, which takes a while). Writes "NAME\n" then one line per card,
// "CARD\tCOLUMN\tROW" (the card as 10H, the player's cell), and returns the
// length; for a code that is none, the reason as a negative length.
EMSCRIPTEN_KEEPALIVE int qg_ai_review_begin(const char* code, int size, const std::uint8_t* values, int valuesSize,
                                            char* out, int capacity) {
  namespace ai = quintgr::ai;
  std::string error;
  quintgr::PlayerGame game;
  if (!quintgr::DecodeGameCode(std::string_view(code, static_cast<std::size_t>(std::max(size, 0))), game, error)) {
    return Give(error, out, capacity, true);
  }
  if (game.table == quintgr::kBuiltInScoreTable && valuesSize > 0) {
    ai::ProvideBuiltInValues(std::span(values, static_cast<std::size_t>(valuesSize)));
  }
  ai::PrepareComputer(game.table);
  Game = game;
  Review = {};
  std::string text = NameText(Game.player.name) + "\n";
  for (std::size_t k = 0; k < 25; ++k) {
    text += ai::CardText(quintgr::ImageIndexOf(Game.cards[k])) + "\t" +
            std::to_string(quintgr::PlacementColumn(Game.player.cells[k])) + "\t" +
            std::to_string(quintgr::PlacementRow(Game.player.cells[k])) + "\n";
  }
  return Give(text, out, capacity);
}

// Works out card k (1..25) of the review begun: writes its line of the
// review's table, then a tab and the computer's cell as COLUMN\tROW.
EMSCRIPTEN_KEEPALIVE int qg_ai_review_card(int k, char* out, int capacity) {
  namespace ai = quintgr::ai;
  if (k < 1 || k > 25) return 0;
  ai::ReviewedCard& c = Review.cards[static_cast<std::size_t>(k - 1)];
  c = ai::ReviewCard(Game, k, ai::ReviewSettings{});
  return Give(ai::FormatReviewLine(k, c) + "\t" + std::to_string(c.computer.column) + "\t" +
                  std::to_string(c.computer.row),
              out, capacity);
}

// The whole review's text, once its 25 cards are worked out.
EMSCRIPTEN_KEEPALIVE int qg_ai_review_text(char* out, int capacity) {
  return Give(quintgr::ai::FormatReview(Game, Review, NameText(Game.player.name)), out, capacity);
}

}  // extern "C"

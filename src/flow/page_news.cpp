// SPDX-License-Identifier: MIT
// What the game tells the page; see page_news.h.
#include "flow/page_news.h"

#include <array>

#include "flow/game_title.h"
#include "game/board.h"
#include "platform/game_news.h"
#include "platform/render.h"
#include "screens/text_screens.h"

namespace quintgr {

namespace {

std::string Shown(const std::string& name, int player) {
  return name.empty() ? "Player " + std::to_string(player) : platform::Cp437ToUtf8(name);
}

std::string NameOf(int player) { return Shown(PlayerName[static_cast<std::size_t>(player)], player + 1); }

int TotalOf(int player) { return Scores[static_cast<std::size_t>(player)].Total; }

}  // namespace

std::string GameFacts(const GamePlan& plan, std::int32_t deal) {
  const std::string d = std::to_string(deal > 0 ? deal : 0);
  if (plan.replay) {
    const GameRecord& r = *plan.replay;
    return "replay\t" + Shown(r.players[0].name, 1) + "\t" +
           (plan.replayOneSide ? std::string() : Shown(r.players[1].name, 2)) + "\t" + std::to_string(r.deal);
  }
  if (plan.against) {
    return "against\t" + Shown(plan.against->player.name, 2) + "\t" + std::to_string(plan.against->player.total) +
           "\t" + d;
  }
  return deal > 0 ? "deal\t" + d : "shuffled";
}

void TellGame(const GamePlan& plan, std::int32_t deal) { platform::GameNews("game", GameFacts(plan, deal)); }

// Suit 1 clubs, 2 diamonds, 3 hearts, 4 spades: the order of the deck the
// site ships (tools/deck).
std::string CardWords(ImageIndex image) {
  static constexpr std::array<const char*, 15> kRanks = {"",  "",   "2",    "3",     "4",    "5",   "6",  "7",
                                                         "8", "9", "10", "jack", "queen", "king", "ace"};
  static constexpr std::array<const char*, 5> kSuits = {"", "clubs", "diamonds", "hearts", "spades"};
  if (image < 1 || image > 52) return "a card";
  return std::string("the ") + kRanks[static_cast<std::size_t>(RankOf(image))] + " of " +
         kSuits[static_cast<std::size_t>(SuitOf(image))];
}

void TellCard(int turn, ImageIndex image) {
  platform::GameNews("say", "Card " + std::to_string(turn) + " of 25: " + CardWords(image) + ".");
}

void TellPlaced(int player, int column, int row, bool bothPlay) {
  std::string words = NameOf(player) + ": row " + std::to_string(row) + ", column " + std::to_string(column) + ". " +
                      NameOf(0) + " " + std::to_string(TotalOf(0));
  if (bothPlay) words += ", " + NameOf(1) + " " + std::to_string(TotalOf(1));
  platform::GameNews("say", words + ".");
}

void TellQuestion(std::string_view question) {
  platform::GameNews("question", std::string(question));
  platform::GameNews("say", std::string(question));
}

void TellEndNotice() { platform::GameNews("notice", ""); }

void TellGameOver(bool bothPlay) {
  if (bothPlay) {
    platform::GameNews("result", NameOf(0) + "\t" + std::to_string(TotalOf(0)) + "\t" + NameOf(1) + "\t" +
                                     std::to_string(TotalOf(1)));
    platform::GameNews("say", "The game is over. " + ResultLine(PlayerName[0], TotalOf(0), PlayerName[1], TotalOf(1)) + ".");
  } else {
    platform::GameNews("result", NameOf(0) + "\t" + std::to_string(TotalOf(0)) + "\t\t");
    platform::GameNews("say", "The game is over. " + ResultLine(PlayerName[0], TotalOf(0)) + ".");
  }
}

}  // namespace quintgr

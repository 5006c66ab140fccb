// SPDX-License-Identifier: MIT
// The title and the result line; see game_title.h.
#include "flow/game_title.h"

#include "platform/render.h"

namespace quintgr {

namespace {

std::string Shown(const std::string& name, int player) {
  return name.empty() ? "Player " + std::to_string(player) : platform::Cp437ToUtf8(name);
}

std::string Possessive(const std::string& name, int player) {
  const std::string shown = Shown(name, player);
  return shown + "'s";
}

std::string DealPart(std::int32_t deal) { return deal > 0 ? "deal " + std::to_string(deal) : ""; }

}  // namespace

std::string GameTitle(const GamePlan& plan, std::int32_t deal) {
  std::string what;
  if (plan.replay) {
    const GameRecord& r = *plan.replay;
    what = plan.replayOneSide
               ? "replay of " + Possessive(r.players[0].name, 1) + " game"
               : "replay of " + Shown(r.players[0].name, 1) + " and " + Possessive(r.players[1].name, 2) + " game";
    if (r.deal > 0) what += ", " + DealPart(r.deal);
    if (plan.replayOneSide) what += " (a code holds one player's game: the right grid stays empty)";
  } else if (plan.against) {
    what = "against " + Possessive(plan.against->player.name, 2) + " " + std::to_string(plan.against->player.total);
    if (deal > 0) what += ", " + DealPart(deal);
  } else {
    what = DealPart(deal);
  }
  return what.empty() ? "Quintagridell" : "Quintagridell - " + what;
}

std::string ResultLine(const std::string& name1, int total1, const std::string& name2, int total2) {
  const std::string first = Shown(name1, 1), second = Shown(name2, 2);
  std::string line = first + " " + std::to_string(total1) + ", " + second + " " + std::to_string(total2) + ": ";
  if (total1 == total2) return line + "a draw";
  return line + (total1 > total2 ? first : second) + " wins by " +
         std::to_string(total1 > total2 ? total1 - total2 : total2 - total1);
}

std::string ResultLine(const std::string& name, int total) { return Shown(name, 1) + " " + std::to_string(total); }

}  // namespace quintgr

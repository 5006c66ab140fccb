// SPDX-License-Identifier: MIT
// The computer as a coach: the review of one player's game. For each card
// the review puts itself where the player stood (its own grid, the cards
// dealt so far, the points table in force), asks the hard level for the cell
// it would have chosen, with the seed the game's computer had on that turn,
// and lets the hard level's search weigh that cell and the player's by the
// final total it expects of each, on the same rollouts. What a card cost is
// the difference. Fixed seeds and whole-number sums: the same figures on any
// machine and any number of cores.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ai/computer_player.h"
#include "game/game_record.h"

namespace quintgr::ai {

struct ReviewedCard {
  ImageIndex card = 0;
  Cell player, computer;                      // the player's cell and the hard level's
  double playerTotal = 0, computerTotal = 0;  // the final totals expected of them, points
  // The player's cell is the computer's, or one just like it (in an empty
  // column the computer's is in, or an empty row): the same total.
  bool agreed = false;
  double Cost() const { return computerTotal - playerTotal; }
};

struct GameReview {
  std::array<ReviewedCard, 25> cards;  // card k at [k - 1]
};

struct ReviewSettings {
  int workPercent = 100;  // share of the hard level's work (tests use less)
  int threads = 1;        // cores the search may use; the figures do not depend on it
};

// The seed the game's computer played with: the generator's state after the
// deal's shuffle for a numbered deal; for cards shuffled by the time of day
// (whose seed is not kept) one made from the cards.
std::uint64_t ReviewSeed(const PlayerGame& game);

// Card k (1..25) of a game that CheckPlayerGame accepts.
ReviewedCard ReviewCard(const PlayerGame& game, int k, const ReviewSettings& settings);
GameReview ReviewGame(const PlayerGame& game, const ReviewSettings& settings);

// The sum of the cards' costs: what the player left on the table.
double PointsLeft(const GameReview& review);
// The cards (1..25) that cost most, at most three, costliest first (on a tie
// the earlier card); only cards that cost anything.
std::vector<int> CostliestCards(const GameReview& review);
// How many cards the player placed as the computer would.
int AgreedCards(const GameReview& review);

// "10H", "QS", "2C": the rank (2..10, J, Q, K, A) and the suit (C, D, H, S).
std::string CardText(ImageIndex card);

// Card k's line of the review's table (without its line end).
std::string FormatReviewLine(int k, const ReviewedCard& c);

// The review as text, name as it is to be shown: a heading, one aligned
// line per card (its number, the card, the player's cell and the
// computer's as column,row, the expected totals of both, the difference),
// then the points left on the table, the three costliest placements and
// how often the player chose as the computer would.
std::string FormatReview(const PlayerGame& game, const GameReview& review, std::string_view name);

}  // namespace quintgr::ai

// SPDX-License-Identifier: MIT
// The review's own rules, below the search: a cell just like the computer's
// counts as its choice and costs nothing, the costliest cards are the three
// that cost most (ties to the earlier card, nothing that cost nothing), and
// cards are written as players write them.
#include "ai/review.h"

#include <gtest/gtest.h>

#include "game/game_record.h"

namespace quintgr::ai {
namespace {

TEST(Review, AnyCellOfAnEmptyGridIsTheComputersChoice) {
  PlayerGame game;
  game.deal = 5;
  game.table = kBuiltInScoreTable;
  game.cards = CardsOfDeal(game.deal);
  for (int k = 0; k < 25; ++k) game.player.cells[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(24 - k);
  ReviewSettings settings;
  settings.workPercent = 2;
  // The first card goes to column 5, row 5: an empty column and row, as the
  // computer's cell is.
  const ReviewedCard first = ReviewCard(game, 1, settings);
  EXPECT_EQ(first.player.column, 5);
  EXPECT_EQ(first.player.row, 5);
  EXPECT_TRUE(first.agreed);
  EXPECT_EQ(first.Cost(), 0.0);
  EXPECT_GT(first.computerTotal, 0.0);
  // The last card has one cell left, and its total is the grid's.
  const ReviewedCard last = ReviewCard(game, 25, settings);
  EXPECT_TRUE(last.agreed);
  EXPECT_EQ(last.playerTotal, GridTotal(game.cards, game.player.cells, game.table));
}

TEST(Review, TheCostliestAreTheThreeThatCostMost) {
  struct Case {
    std::vector<std::pair<int, double>> costs;  // card, cost; every other card costs 0
    std::vector<int> costliest;
  };
  const Case cases[] = {
      {{}, {}},
      {{{4, 0.004}, {9, -1.0}}, {}},  // less than shows, or a gain
      {{{3, 1.0}, {7, 2.5}}, {7, 3}},
      {{{2, 1.0}, {5, 3.0}, {8, 1.0}, {20, 1.0}, {21, 0.5}}, {5, 2, 8}},
  };
  for (const Case& c : cases) {
    GameReview review;
    for (const auto& [card, cost] : c.costs) review.cards[static_cast<std::size_t>(card - 1)].computerTotal = cost;
    EXPECT_EQ(CostliestCards(review), c.costliest);
  }
}

TEST(Review, CardsAreWrittenAsRankAndSuit) {
  // Picture index (suit - 1) * 13 + rank - 1; suits clubs, diamonds, hearts, spades.
  const std::pair<ImageIndex, const char*> cases[] = {{1, "2C"}, {9, "10C"}, {13, "AC"}, {24, "QD"},
                                                      {35, "10H"}, {50, "QS"}, {52, "AS"}, {0, "?"}};
  for (const auto& [card, text] : cases) EXPECT_EQ(CardText(card), text) << card;
}

}  // namespace
}  // namespace quintgr::ai

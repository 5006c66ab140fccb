// SPDX-License-Identifier: MIT
// The computer opponent through its interface: every level places on an
// empty cell, decides from what a fair player knows, plays to the points
// table in force, and chooses the same whatever the number of threads.
// Levels run with a small share of their work so that the tests stay quick
// under the sanitizers.
#include "ai/computer_player.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "ai/values.h"
#include "game/cards.h"
#include "game/hands.h"

namespace quintgr::ai {
namespace {

using Table = std::array<std::uint8_t, 10>;
using Cards = std::vector<ImageIndex>;

void PrepareQuickly(const Table& table) {
  static std::set<Table> prepared;
  if (prepared.insert(table).second) {
    LearnSettings learn;
    learn.workPercent = 5;
    PrepareComputer(table, learn);
  }
}

Cards DealCards(std::int32_t deal) {
  ShuffleDeal(deal);
  Cards cards;
  for (int k = 1; k <= 52; ++k) cards.push_back(ImageIndexOf(Deck[k]));
  return cards;
}

struct Game {
  std::vector<Cell> placements;
  PlayerBoard board{};
};

Game Play(const Cards& cards, const Table& table, ChoiceSettings settings) {
  Situation s;
  s.table = table;
  Game game;
  for (int t = 0; t < 25; ++t) {
    s.card = cards[static_cast<std::size_t>(t)];
    s.dealt[static_cast<std::size_t>(s.card)] = true;
    const Cell cell = ChooseCell(s, settings);
    EXPECT_TRUE(cell.column >= 1 && cell.column <= 5 && cell.row >= 1 && cell.row <= 5);
    if (cell.column < 1 || cell.column > 5 || cell.row < 1 || cell.row > 5) return game;
    EXPECT_EQ(s.board[cell.column][cell.row], 0) << "placement " << t << " on a taken cell";
    s.board[cell.column][cell.row] = s.card;
    game.placements.push_back(cell);
  }
  game.board = s.board;
  return game;
}

ChoiceSettings Quick(Level level, int threads = 1) {
  ChoiceSettings settings;
  settings.level = level;
  settings.workPercent = 2;
  settings.seed = 1234;
  settings.threads = threads;
  return settings;
}

int CountCategory(const PlayerBoard& b, HandCategory category) {
  int n = 0;
  for (int i = 1; i <= 5; ++i) {
    n += ClassifyLine({b[i][1], b[i][2], b[i][3], b[i][4], b[i][5]}) == category;
    n += ClassifyLine({b[1][i], b[2][i], b[3][i], b[4][i], b[5][i]}) == category;
  }
  return n;
}

constexpr Level kAllLevels[] = {Level::Easy, Level::Normal, Level::Hard};

TEST(ComputerPlayer, EveryLevelFillsTheGridOnEmptyCells) {
  PrepareQuickly(kBuiltInScoreTable);
  for (Level level : kAllLevels) {
    const Game game = Play(DealCards(7), kBuiltInScoreTable, Quick(level));
    EXPECT_EQ(game.placements.size(), 25u);
  }
}

TEST(ComputerPlayer, FullBoardAndBadCardAreAnswered) {
  PrepareQuickly(kBuiltInScoreTable);
  Situation s;
  s.table = kBuiltInScoreTable;
  const Cards cards = DealCards(3);
  for (int c = 1; c <= 5; ++c) {
    for (int r = 1; r <= 5; ++r)
      s.board[c][r] = cards[static_cast<std::size_t>((c - 1) * 5 + r - 1)];
  }
  s.card = cards[25];
  const Cell none = ChooseCell(s, Quick(Level::Hard));
  EXPECT_EQ(none.column, 0);
  EXPECT_EQ(none.row, 0);
  s.board[4][2] = 0;
  s.card = 0;  // not a card
  const Cell only = ChooseCell(s, Quick(Level::Hard));
  EXPECT_EQ(only.column, 4);
  EXPECT_EQ(only.row, 2);
}

// Two decks with the same first k cards and different ones after: every
// level places those k cards alike, so it never looked at the rest.
TEST(ComputerPlayer, DecidesWithoutTheRestOfTheDeck) {
  PrepareQuickly(kBuiltInScoreTable);
  const Cards a = DealCards(11);
  for (int k : {1, 9, 20}) {
    Cards b(a.begin(), a.begin() + k);
    b.insert(b.end(), a.rbegin(), a.rend() - k);  // the rest, reversed
    ASSERT_NE(a[static_cast<std::size_t>(k)], b[static_cast<std::size_t>(k)]);
    for (Level level : kAllLevels) {
      const Game ga = Play(a, kBuiltInScoreTable, Quick(level));
      const Game gb = Play(b, kBuiltInScoreTable, Quick(level));
      for (int t = 0; t < k; ++t) {
        EXPECT_EQ(ga.placements[static_cast<std::size_t>(t)].column,
                  gb.placements[static_cast<std::size_t>(t)].column)
            << "k " << k << " placement " << t;
        EXPECT_EQ(ga.placements[static_cast<std::size_t>(t)].row,
                  gb.placements[static_cast<std::size_t>(t)].row)
            << "k " << k << " placement " << t;
      }
    }
  }
}

TEST(ComputerPlayer, SameChoicesWithOneThreadOrMany) {
  PrepareQuickly(kBuiltInScoreTable);
  for (Level level : {Level::Normal, Level::Hard}) {
    const Cards cards = DealCards(5);
    const Game one = Play(cards, kBuiltInScoreTable, Quick(level, 1));
    const Game many = Play(cards, kBuiltInScoreTable, Quick(level, 4));
    for (std::size_t t = 0; t < 25; ++t) {
      EXPECT_EQ(one.placements[t].column, many.placements[t].column) << t;
      EXPECT_EQ(one.placements[t].row, many.placements[t].row) << t;
    }
  }
}

TEST(ComputerPlayer, LearnedValuesDoNotDependOnThreads) {
  LearnEffort effort;
  effort.rounds = 2;
  effort.gamesPerRound = 3000;
  effort.threads = 1;
  const Values one = LearnValues(kBuiltInScoreTable, effort);
  effort.threads = 3;
  const Values three = LearnValues(kBuiltInScoreTable, effort);
  EXPECT_TRUE(one.v == three.v);
}

// The browser spreads a round's learners over workers, each with copies of
// the round's weights and step sizes, in any order: the values are still
// exactly LearnValues'.
TEST(ComputerPlayer, LearnersRunApartMergeToTheSameValues) {
  Table table = kBuiltInScoreTable;
  table[Flush] = 40;
  const LearnEffort effort{3, 2400, 1};
  Learning learning = StartLearning(table, effort);
  std::vector<LearnerResult> results(kLearnersPerRound);
  while (learning.round < learning.rounds) {
    const std::vector<float> steps = RoundSteps(learning);
    for (int k = kLearnersPerRound - 1; k >= 0; --k) {
      LearnerResult& result = results[static_cast<std::size_t>(k)];
      result.weights = learning.weights;
      PlayLearner(table, learning.round, k, learning.gamesPerLearner, steps, result);
    }
    MergeRound(learning, results, 1);
  }
  const Values together = LearnValues(table, effort);
  ASSERT_EQ(learning.weights.size(), LearnedWeightCount());
  EXPECT_TRUE(ValuesOfWeights(table, learning.weights).v == together.v);

}

TEST(ComputerPlayer, CancelledSearchStillPlacesOnAnEmptyCell) {
  PrepareQuickly(kBuiltInScoreTable);
  const std::atomic<bool> cancel{true};
  ChoiceSettings settings;
  settings.level = Level::Hard;  // full work: only the cancel keeps it short
  settings.cancel = &cancel;
  const Game game = Play(DealCards(21), kBuiltInScoreTable, settings);
  EXPECT_EQ(game.placements.size(), 25u);
}

// A table paying 100 for a flush makes the computer build flushes.
TEST(ComputerPlayer, PlaysToThePointsTableInForce) {
  Table flushes = kBuiltInScoreTable;
  flushes[Flush] = 100;
  PrepareQuickly(kBuiltInScoreTable);
  PrepareQuickly(flushes);
  int builtIn = 0;
  int paid = 0;
  for (std::int32_t deal = 1; deal <= 10; ++deal) {
    const Cards cards = DealCards(deal);
    builtIn += CountCategory(Play(cards, kBuiltInScoreTable, Quick(Level::Normal)).board, Flush);
    paid += CountCategory(Play(cards, flushes, Quick(Level::Normal)).board, Flush);
  }
  EXPECT_GE(paid, 20) << "flushes in 10 games with the flush table";
  EXPECT_GE(paid, 3 * builtIn + 5) << "built-in table: " << builtIn;
}

}  // namespace
}  // namespace quintgr::ai

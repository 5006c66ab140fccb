// SPDX-License-Identifier: MIT
// Both boards and the ten line scores: which cells make which line, and
// that rescoring one player leaves the other alone.
#include <gtest/gtest.h>

#include "game/board.h"
#include "game/hands.h"

using namespace quintgr;

namespace {

ImageIndex Card(int rank, int suit) { return ImageIndexOf(static_cast<CardCode>(rank * 10 + suit)); }

class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScoreTable = kBuiltInScoreTable;
    ClearBoards();
    Scores = {};
  }
};

}  // namespace

TEST_F(BoardTest, ClearBoardsEmptiesEveryCellButKeepsScores) {
  for (int p = 0; p < 2; ++p)
    for (int c = 1; c <= 5; ++c)
      for (int r = 1; r <= 5; ++r) StoreCard(p, Card(2 + c, 1 + p), c, r);
  Scores[1].Total = 77;
  ClearBoards();
  for (int p = 0; p < 2; ++p)
    for (int c = 1; c <= 5; ++c)
      for (int r = 1; r <= 5; ++r) EXPECT_EQ(Board[p][c][r], 0);
  EXPECT_EQ(Scores[1].Total, 77);
}

TEST_F(BoardTest, FirstPlacementScoresNothing) {
  Scores[0].Total = 99;
  Scores[0].Lines[3] = 12;
  StoreCard(0, Card(14, 1), 3, 4);
  RescorePlayer(0);
  EXPECT_EQ(Scores[0].Total, 0);
  for (int line = 1; line <= 10; ++line) EXPECT_EQ(Scores[0].Lines[line], 0) << line;
}

// A pair in one column or one row scores 1 in exactly that line, for every cell.
TEST_F(BoardTest, EachCellBelongsToItsColumnAndItsRow) {
  for (int c = 1; c <= 5; ++c) {
    for (int r = 1; r <= 5; ++r) {
      for (bool inColumn : {true, false}) {
        ClearBoards();
        StoreCard(0, Card(13, 1), c, r);
        if (inColumn) {
          StoreCard(0, Card(13, 2), c, r % 5 + 1);
        } else {
          StoreCard(0, Card(13, 2), c % 5 + 1, r);
        }
        RescorePlayer(0);
        const int scoring = inColumn ? c : 5 + r;
        for (int line = 1; line <= 10; ++line) {
          EXPECT_EQ(Scores[0].Lines[line], line == scoring ? 1 : 0) << c << "," << r << " line " << line;
        }
        EXPECT_EQ(Scores[0].Total, 1);
      }
    }
  }
}

TEST_F(BoardTest, FullBoardColumnsAndRows) {
  // Rows 1..4: 2 to 6 of suits 1..4; row 5: 7 to jack of suit 1. Every row is
  // a running flush, every column four of a kind.
  for (int c = 1; c <= 5; ++c) {
    for (int r = 1; r <= 4; ++r) StoreCard(1, Card(1 + c, r), c, r);
    StoreCard(1, Card(6 + c, 1), c, 5);
  }
  RescorePlayer(1);
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(Scores[1].Lines[c], 16) << c;
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(Scores[1].Lines[5 + r], 30) << r;
  EXPECT_EQ(Scores[1].Total, 230);

  ScoreTable.fill(255);
  RescorePlayer(1);
  EXPECT_EQ(Scores[1].Total, 2550);
}

TEST_F(BoardTest, RescoringOnePlayerLeavesTheOtherAlone) {
  StoreCard(0, Card(13, 1), 1, 1);
  StoreCard(0, Card(13, 2), 1, 2);
  StoreCard(1, Card(5, 3), 4, 4);
  Scores[1].Total = 42;
  Scores[1].Lines[7] = 6;
  const auto otherBoard = Board[1];
  RescorePlayer(0);
  EXPECT_EQ(Scores[0].Lines[1], 1);
  EXPECT_EQ(Scores[0].Total, 1);
  EXPECT_EQ(Scores[1].Total, 42);
  EXPECT_EQ(Scores[1].Lines[7], 6);
  EXPECT_EQ(Board[1], otherBoard);
}

// SPDX-License-Identifier: MIT
// The window's title and the result line of a challenge or a replay.
#include <gtest/gtest.h>

#include <string>

#include "flow/game_title.h"

using namespace quintgr;

TEST(GameTitle, NamesTheGameInPlay) {
  GamePlan plain;
  EXPECT_EQ(GameTitle(plain, 0), "Quintagridell");
  EXPECT_EQ(GameTitle(plain, 20270103), "Quintagridell - deal 20270103");

  GamePlan against;
  against.against = PlayerGame{};
  against.against->player.name = "Alice";
  against.against->player.total = 57;
  EXPECT_EQ(GameTitle(against, 20270103), "Quintagridell - against Alice's 57, deal 20270103");
  EXPECT_EQ(GameTitle(against, 0), "Quintagridell - against Alice's 57");

  GamePlan replay;
  replay.replay = GameRecord{};
  replay.replay->players[0].name = "Ann";
  replay.replay->players[1].name = "";
  EXPECT_EQ(GameTitle(replay, 0), "Quintagridell - replay of Ann and Player 2's game");
  replay.replayOneSide = true;
  replay.replay->deal = 7;
  EXPECT_EQ(GameTitle(replay, 7),
            "Quintagridell - replay of Ann's game, deal 7 (a code holds one player's game: the right grid stays "
            "empty)");
}

TEST(GameTitle, TheResultNamesBothTotalsAndTheWinner) {
  EXPECT_EQ(ResultLine("Ann", 61, "Alice", 57), "Ann 61, Alice 57: Ann wins by 4");
  EXPECT_EQ(ResultLine("Ann", 50, "Alice", 57), "Ann 50, Alice 57: Alice wins by 7");
  EXPECT_EQ(ResultLine("Ann", 57, "Alice", 57), "Ann 57, Alice 57: a draw");
  // Names are typed in code page 437 (0x81 is u with two dots); empty ones get the player's number.
  EXPECT_EQ(ResultLine("J\x81rg", 3, "", 1), "J\u00fcrg 3, Player 2 1: J\u00fcrg wins by 2");
  EXPECT_EQ(ResultLine("Alice", 57), "Alice 57");
}

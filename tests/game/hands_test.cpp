// SPDX-License-Identifier: MIT
// The hand evaluator over every category, full and partly filled lines, the
// scan's ace rules and this game's ordering of the categories.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <sstream>
#include <string>

#include "game/hands.h"

using namespace quintgr;

namespace {

// "A1 K1 Q1 J1 T1": rank (2-9, T, J, Q, K, A) and suit 1..4; "--" is empty.
LineCells Line(const std::string& text) {
  LineCells cells{};
  std::istringstream in(text);
  std::string card;
  for (ImageIndex& cell : cells) {
    in >> card;
    if (card == "--") continue;
    const std::string ranks = "23456789TJQKA";
    const int rank = static_cast<int>(ranks.find(card[0])) + 2;
    const int suit = card[1] - '0';
    cell = ImageIndexOf(static_cast<CardCode>(rank * 10 + suit));
  }
  return cells;
}

struct Case {
  const char* line;
  HandCategory category;
};

const Case kCases[] = {
    {"-- -- -- -- --", Nothing},
    {"A1 -- -- -- --", Nothing},
    {"A1 K1 Q1 J1 --", Nothing},        // four of a royal flush
    {"A1 22 33 44 --", Nothing},        // four-card run with the low ace
    {"51 62 73 84 --", Nothing},        // four-card run
    {"21 51 81 T1 --", Nothing},        // four of one suit
    {"A1 A2 -- -- --", OnePair},        // the low-ace count is not a second pair
    {"A1 21 22 33 44", OnePair},
    {"A1 A2 21 31 41", OnePair},
    {"51 52 93 94 --", TwoPairs},
    {"31 32 K3 K1 Q2", TwoPairs},
    {"A1 A2 K3 K1 Q2", TwoPairs},
    {"31 32 33 -- --", ThreeOfAKind},
    {"31 32 33 K1 --", ThreeOfAKind},
    {"31 32 33 K1 Q2", ThreeOfAKind},
    {"A1 A2 A3 K1 --", ThreeOfAKind},
    {"31 32 33 K1 K2", FullHouse},
    {"A1 A2 A3 K1 K2", FullHouse},
    {"K1 K2 K3 A1 A2", FullHouse},
    {"71 72 73 74 --", FourOfAKind},
    {"71 72 73 74 K1", FourOfAKind},
    {"A1 A2 A3 A4 21", FourOfAKind},
    {"21 51 81 T1 Q1", Flush},
    {"A3 K3 Q3 J3 93", Flush},
    {"A1 22 33 44 51", Straight},       // ace low
    {"21 32 43 54 62", Straight},
    {"T1 J2 Q1 K1 A1", Straight},       // ace high
    {"A1 21 31 41 51", RunningFlush},   // ace-low straight flush is no royal flush
    {"91 T1 J1 Q1 K1", RunningFlush},
    {"64 74 84 94 T4", RunningFlush},
    {"T1 J1 Q1 K1 A1", RoyalFlush},
    {"A4 K4 Q4 J4 T4", RoyalFlush},
    {"Q1 K2 A1 21 31", Nothing},        // no wrap-around
    {"K1 A2 21 32 43", Nothing},
    {"J1 Q2 K1 A1 21", Nothing},
    {"A1 32 43 54 61", Nothing},        // a gap after the low ace
    {"A1 21 33 44 62", Nothing},
    {"Q1 K1 A1 21 31", Flush},          // a wrapped run of one suit is only a flush
};

}  // namespace

TEST(Evaluator, EveryCategoryInAnyOrder) {
  for (const Case& c : kCases) {
    LineCells cells = Line(c.line);
    std::sort(cells.begin(), cells.end());
    do {
      ASSERT_EQ(ClassifyLine(cells), c.category) << c.line;
    } while (std::next_permutation(cells.begin(), cells.end()));
  }
}

TEST(Evaluator, BuiltInPointsAndTheirOrderingQuirks) {
  ScoreTable = kBuiltInScoreTable;
  EXPECT_EQ(ScoreTable, (std::array<std::uint8_t, 10>{35, 30, 16, 12, 10, 6, 5, 3, 1, 0}));
  struct Points {
    const char* line;
    int points;
  };
  for (const Points& p : {Points{"T1 J1 Q1 K1 A1", 35}, Points{"A1 21 31 41 51", 30}, Points{"A1 A2 A3 A4 --", 16},
                          Points{"A1 22 33 44 51", 12}, Points{"A1 A2 A3 K1 K2", 10}, Points{"31 32 33 K1 --", 6},
                          Points{"21 51 81 T1 Q1", 5}, Points{"51 52 93 94 --", 3}, Points{"A1 A2 -- -- --", 1},
                          Points{"Q1 K2 A1 21 31", 0}}) {
    EXPECT_EQ(EvaluateLine(Line(p.line)), p.points) << p.line;
  }
  // A straight outscores a full house; a flush scores less than three of a kind.
  EXPECT_GT(EvaluateLine(Line("21 32 43 54 62")), EvaluateLine(Line("K1 K2 K3 A1 A2")));
  EXPECT_LT(EvaluateLine(Line("21 51 81 T1 Q1")), EvaluateLine(Line("31 32 33 -- --")));
}

TEST(Evaluator, PointsComeFromTheTableInForce) {
  ScoreTable = {200, 201, 202, 203, 0, 205, 206, 207, 255, 0};
  EXPECT_EQ(EvaluateLine(Line("A1 A2 A3 K1 K2")), 0);  // never another category's points
  EXPECT_EQ(EvaluateLine(Line("A1 A2 -- -- --")), 255);
  EXPECT_EQ(EvaluateLine(Line("T1 J1 Q1 K1 A1")), 200);
  EXPECT_EQ(EvaluateLine(Line("21 51 81 T1 Q1")), 206);
  ScoreTable = kBuiltInScoreTable;
}

TEST(Evaluator, CellsThatAreNoCardCountAsEmpty) {
  EXPECT_EQ(ClassifyLine({53, 54, 53, 54, 53}), Nothing);
  EXPECT_EQ(ClassifyLine({-1, 100, 13, 26, 0}), OnePair);
}

// Every five-card hand of the deck once: the counts of this classification
// match the well-known poker frequencies.
TEST(Evaluator, AllFiveCardHands) {
  std::array<long, 10> counts{};
  LineCells cells{};
  for (int a = 1; a <= 48; ++a) {
    cells[0] = static_cast<ImageIndex>(a);
    for (int b = a + 1; b <= 49; ++b) {
      cells[1] = static_cast<ImageIndex>(b);
      for (int c = b + 1; c <= 50; ++c) {
        cells[2] = static_cast<ImageIndex>(c);
        for (int d = c + 1; d <= 51; ++d) {
          cells[3] = static_cast<ImageIndex>(d);
          for (int e = d + 1; e <= 52; ++e) {
            cells[4] = static_cast<ImageIndex>(e);
            ++counts[ClassifyLine(cells)];
          }
        }
      }
    }
  }
  EXPECT_EQ(counts[RoyalFlush], 4);
  EXPECT_EQ(counts[RunningFlush], 36);
  EXPECT_EQ(counts[FourOfAKind], 624);
  EXPECT_EQ(counts[FullHouse], 3744);
  EXPECT_EQ(counts[Flush], 5108);
  EXPECT_EQ(counts[Straight], 10200);
  EXPECT_EQ(counts[ThreeOfAKind], 54912);
  EXPECT_EQ(counts[TwoPairs], 123552);
  EXPECT_EQ(counts[OnePair], 1098240);
  EXPECT_EQ(counts[Nothing], 1302540);
}

// SPDX-License-Identifier: MIT
// The computer's compact position: a grid of 25 cells kept as ten lines of a
// few bytes each (rank counts, rank and suit masks, card count), the cards it
// has not seen yet, and the abstract state of a line that its learned values
// are indexed by. Everything here is cheap to copy, so a search copies the
// position for every rollout.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "game/board.h"
#include "game/cards.h"
#include "game/hands.h"
#include "game/splitmix.h"

namespace quintgr::ai {

// Bits set in x. Written out because the baseline processor the package is
// built for has no popcount instruction, and the library call it falls back
// to was the engine's hottest spot.
constexpr int Bits(std::uint32_t x) {
  x = x - ((x >> 1) & 0x55555555u);
  x = (x & 0x33333333u) + ((x >> 2) & 0x33333333u);
  x = (x + (x >> 4)) & 0x0f0f0f0fu;
  return static_cast<int>((x * 0x01010101u) >> 24);
}

// Cards inside the engine: 0..51, suit = card / 13 (0..3), rank = card % 13
// (0 is the deuce, 12 the ace). ImageIndex i is card i - 1.
inline int CardSuit(int card) { return card / 13; }
inline int CardRank(int card) { return card % 13; }

// One row or column.
struct Line {
  std::uint64_t counts = 0;  // 4 bits per rank: how many of that rank
  std::uint16_t ranks = 0;   // bit r: rank r present
  std::uint8_t suits = 0;    // bit s: suit s present
  std::uint8_t n = 0;        // cards in the line
  std::uint8_t suit = 0;     // the suit of the cards when they all share one

  void Add(int card) {
    const int r = CardRank(card);
    counts += std::uint64_t{1} << (4 * r);
    ranks = static_cast<std::uint16_t>(ranks | (1u << r));
    suits = static_cast<std::uint8_t>(suits | (1u << CardSuit(card)));
    suit = static_cast<std::uint8_t>(CardSuit(card));
    ++n;
  }
  int Count(int rank) const { return static_cast<int>((counts >> (4 * rank)) & 15u); }
};

// The cards not seen yet, per suit a 13-bit mask of ranks.
struct Unseen {
  std::array<std::uint16_t, 4> bySuit{0x1fff, 0x1fff, 0x1fff, 0x1fff};
  std::uint64_t byRank = 0x4444444444444ull;  // 4 bits per rank: how many are left
  std::uint16_t ranksLeft = 0x1fff;           // bit r: some card of rank r is left
  void Remove(int card) {
    if (!Has(card)) return;
    bySuit[CardSuit(card)] =
        static_cast<std::uint16_t>(bySuit[CardSuit(card)] & ~(1u << CardRank(card)));
    byRank -= std::uint64_t{1} << (4 * CardRank(card));
    if (OfRank(CardRank(card)) == 0) {
      ranksLeft = static_cast<std::uint16_t>(ranksLeft & ~(1u << CardRank(card)));
    }
  }
  bool Has(int card) const { return (bySuit[CardSuit(card)] >> CardRank(card)) & 1u; }
  int OfSuit(int s) const { return Bits(bySuit[s]); }
  int OfRank(int r) const { return static_cast<int>((byRank >> (4 * r)) & 15u); }
};

// Cells 0..24: cell = column * 5 + row, column and row 0..4. Lines 0..4 are
// the columns, 5..9 the rows.
inline int ColumnOf(int cell) { return cell / 5; }
inline int RowOf(int cell) { return cell % 5; }

struct Grid {
  std::array<Line, 10> lines{};
  std::uint32_t empty = (1u << 25) - 1;  // bit cell: the cell is empty
  void Place(int cell, int card) {
    lines[ColumnOf(cell)].Add(card);
    lines[5 + RowOf(cell)].Add(card);
    empty &= ~(1u << cell);
  }
  int Empties() const { return Bits(empty); }
};

// The k-th set bit of empty (k from 0): the k-th empty cell.
inline int NthEmpty(std::uint32_t empty, int k) {
  while (k-- > 0) empty &= empty - 1;
  return std::countr_zero(empty);
}

// The final category of a full line, HandCategory numbering.
HandCategory FullLineCategory(const Line& line);

// Abstract states of a line that is not full, 0..kStateCount-1: the parts
// below, each under its radix, packed into one number by PackLineState.
// Lines with the same state have close prospects. Rows and columns have
// states of their own, so that self-play can give them different roles.
struct LineStateParts {
  int row = 0;              // 0 a column, 1 a row
  int pattern = 0;          // the rank pattern (Pattern in position.cpp)
  int flush = 0;            // 0: no flush can come; else 1 + spare cards of its suit, at most 3
  int runs = 0;             // straights that can still come, at most 5
  int straightFlushes = 0;  // straight flushes that can still come, at most 2
  // Cards left: of its paired ranks, or with every rank single, of its ranks
  // (scaled by the cards it holds), at most 3.
  int ranksLeft = 0;
  // Cards left: of its single ranks beside a pair, or with every rank single
  // and three cards or more, of the ranks a straight still needs (0, 1-2,
  // 3-5, more).
  int outs = 0;
};
constexpr int kRowRadix = 2;
constexpr int kPatternCount = 12;
constexpr int kFlushRadix = 5;
constexpr int kRunsRadix = 6;
constexpr int kStraightFlushRadix = 3;
constexpr int kRanksLeftRadix = 4;
constexpr int kOutsRadix = 4;
// The parts after the pattern: the chances of a flush and a straight, and
// the counts of cards left.
constexpr int kCardsLeftRadix = kRanksLeftRadix * kOutsRadix;
constexpr int kChancesRadix = kFlushRadix * kRunsRadix * kStraightFlushRadix * kCardsLeftRadix;
constexpr int kOrientedCount = kPatternCount * kChancesRadix;
constexpr int kStateCount = kRowRadix * kOrientedCount;

constexpr int PackLineState(const LineStateParts& p) {
  return (((((p.row * kPatternCount + p.pattern) * kFlushRadix + p.flush) * kRunsRadix + p.runs) *
               kStraightFlushRadix +
           p.straightFlushes) *
              kRanksLeftRadix +
          p.ranksLeft) *
             kOutsRadix +
         p.outs;
}
constexpr LineStateParts UnpackLineState(int state) {
  LineStateParts p;
  p.outs = state % kOutsRadix;
  state /= kOutsRadix;
  p.ranksLeft = state % kRanksLeftRadix;
  state /= kRanksLeftRadix;
  p.straightFlushes = state % kStraightFlushRadix;
  state /= kStraightFlushRadix;
  p.runs = state % kRunsRadix;
  state /= kRunsRadix;
  p.flush = state % kFlushRadix;
  state /= kFlushRadix;
  p.pattern = state % kPatternCount;
  p.row = state / kPatternCount;
  return p;
}
int LineState(const Line& line, const Unseen& unseen, bool row);
// The pattern alone (a hot spot of the learning, so not through UnpackLineState).
inline int PatternOf(int state) { return state / kChancesRadix % kPatternCount; }
// The points a line of this pattern scores as it stands (pairs count early).
inline HandCategory PatternCategory(int pattern) {
  constexpr std::array<HandCategory, kPatternCount> Category = {
      Nothing,      Nothing, Nothing, OnePair,  Nothing,      OnePair,
      ThreeOfAKind, Nothing, OnePair, TwoPairs, ThreeOfAKind, FourOfAKind};
  return Category[static_cast<std::size_t>(pattern)];
}

// The grid, the cards seen and what the computer knows, from a Situation's
// board and dealt flags (card about to be placed included in dealt).
struct Position {
  Grid grid;
  Unseen unseen;
};
Position MakePosition(const PlayerBoard& board, const std::array<bool, 53>& dealt);

// One seeded generator for every random number of a search: splitmix64.
struct Rng {
  std::uint64_t s;
  explicit Rng(std::uint64_t seed) : s(seed) {}
  std::uint64_t Next() {
    const std::uint64_t z = SplitMix64(s);
    s += kSplitMixStep;
    return z;
  }
  int Below(int n) {
    return static_cast<int>(((Next() >> 32) * static_cast<std::uint64_t>(n)) >> 32);
  }
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
};

// A seed mixed from several numbers.
std::uint64_t MixSeed(std::uint64_t a, std::uint64_t b, std::uint64_t c = 0);

}  // namespace quintgr::ai

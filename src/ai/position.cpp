// SPDX-License-Identifier: MIT
// Line classification and the abstract line states of the computer's
// position.
#include "ai/position.h"

#include <algorithm>

namespace quintgr::ai {

namespace {

constexpr std::uint64_t kNibbles = 0x1111111111111ull;  // bit 0 of each rank's count
constexpr std::uint16_t kRoyalRanks = 0x1f00;           // 10 J Q K A

// The ten runs of five ranks: A-2-3-4-5, then 2-6 up to 10-A.
constexpr std::array<std::uint16_t, 10> Runs = {0x100f, 0x001f, 0x003e, 0x007c, 0x00f8,
                                                0x01f0, 0x03e0, 0x07c0, 0x0f80, 0x1f00};

// For every set of ranks, bit i: the set lies within Runs[i].
const std::array<std::uint16_t, 8192>& RunsFitting() {
  static const std::array<std::uint16_t, 8192> table = [] {
    std::array<std::uint16_t, 8192> t{};
    for (unsigned m = 0; m < 8192; ++m) {
      for (std::size_t i = 0; i < Runs.size(); ++i) {
        if ((m & ~static_cast<unsigned>(Runs[i])) == 0)
          t[m] = static_cast<std::uint16_t>(t[m] | (1u << i));
      }
    }
    return t;
  }();
  return table;
}

bool IsRun(std::uint16_t ranks) { return std::find(Runs.begin(), Runs.end(), ranks) != Runs.end(); }

bool HasThree(std::uint64_t c) { return ((c & (c >> 1)) & kNibbles) || ((c >> 2) & kNibbles); }
bool HasFour(std::uint64_t c) { return (c >> 2) & kNibbles; }

int Pattern(const Line& line) {
  const int d = Bits(line.ranks);
  switch (line.n) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 2:
      return d == 2 ? 2 : 3;
    case 3:
      return d == 3 ? 4 : d == 2 ? 5 : 6;
    default:
      if (d == 4) return 7;
      if (d == 3) return 8;
      if (d == 1) return 11;
      return HasThree(line.counts) ? 10 : 9;
  }
}

}  // namespace

HandCategory FullLineCategory(const Line& line) {
  const int d = Bits(line.ranks);
  const bool flush = Bits(line.suits) == 1;
  const bool straight = d == 5 && IsRun(line.ranks);
  if (flush && straight) return line.ranks == kRoyalRanks ? RoyalFlush : RunningFlush;
  if (flush) return Flush;
  if (straight) return Straight;
  if (d == 5) return Nothing;
  if (d == 4) return OnePair;
  if (d == 3) return HasThree(line.counts) ? ThreeOfAKind : TwoPairs;
  return HasFour(line.counts) ? FourOfAKind : FullHouse;
}

int LineState(const Line& line, const Unseen& unseen, bool row) {
  const int pattern = Pattern(line);
  if (line.n == 0) return PackLineState({.row = row ? 1 : 0});
  const int d = Bits(line.ranks);
  int flush = 0;
  int runs = 0;
  int straightFlushes = 0;
  if (Bits(line.suits) == 1) {
    const int left = unseen.OfSuit(line.suit);
    const int need = 5 - line.n;
    if (left >= need) flush = 1 + std::min(left - need, 3);
  }
  int ranksLeft = 0;
  int outs = 0;
  if (d == line.n) {
    const std::uint16_t suitLeft = unseen.bySuit[line.suit];
    unsigned missing = 0;
    for (unsigned fit = RunsFitting()[line.ranks]; fit != 0; fit &= fit - 1) {
      const std::uint16_t run = Runs[static_cast<std::size_t>(std::countr_zero(fit))];
      // A run that needs a rank of which no card is left cannot come.
      if ((run & ~line.ranks & ~unseen.ranksLeft) != 0) continue;
      ++runs;
      missing |= run & ~line.ranks;
      if (flush != 0 && ((run & ~line.ranks) & ~suitLeft) == 0) ++straightFlushes;
    }
    if (runs != 0 && line.n >= 3) {
      // Cards left that keep a straight possible.
      int cards = 0;
      for (unsigned m = missing; m != 0; m &= m - 1) cards += unseen.OfRank(std::countr_zero(m));
      outs = cards == 0 ? 0 : cards <= 2 ? 1 : cards <= 5 ? 2 : 3;
    }
    int live = 0;
    for (std::uint16_t m = line.ranks; m != 0; m &= static_cast<std::uint16_t>(m - 1)) {
      live += unseen.OfRank(std::countr_zero(m));
    }
    // min(3, live * 4 / (3n + 1)), looked up: a division is slow here.
    static constexpr auto kLive = [] {
      std::array<std::array<std::uint8_t, 16>, 5> t{};
      for (int n = 1; n <= 4; ++n) {
        for (int k = 0; k < 16; ++k) t[n][k] = static_cast<std::uint8_t>(std::min(3, k * 4 / (3 * n + 1)));
      }
      return t;
    }();
    ranksLeft = kLive[line.n][std::min(live, 15)];
  } else {
    int multi = 0;
    int single = 0;
    for (std::uint16_t m = line.ranks; m != 0; m &= static_cast<std::uint16_t>(m - 1)) {
      const int r = std::countr_zero(m);
      (line.Count(r) >= 2 ? multi : single) += unseen.OfRank(r);
    }
    ranksLeft = std::min(3, multi);
    outs = std::min(3, single);
  }
  return PackLineState({.row = row ? 1 : 0,
                        .pattern = pattern,
                        .flush = flush,
                        .runs = std::min(runs, kRunsRadix - 1),
                        .straightFlushes = std::min(straightFlushes, kStraightFlushRadix - 1),
                        .ranksLeft = ranksLeft,
                        .outs = outs});
}

Position MakePosition(const PlayerBoard& board, const std::array<bool, 53>& dealt) {
  Position p;
  for (int i = 1; i <= 52; ++i) {
    if (dealt[i]) p.unseen.Remove(i - 1);
  }
  for (int c = 1; c <= 5; ++c) {
    for (int r = 1; r <= 5; ++r) {
      const ImageIndex image = board[c][r];
      if (image >= 1 && image <= 52) {
        p.grid.Place((c - 1) * 5 + (r - 1), image - 1);
        p.unseen.Remove(image - 1);
      }
    }
  }
  return p;
}

std::uint64_t MixSeed(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
  Rng r(a ^ 0x243f6a8885a308d3ull);
  std::uint64_t x = r.Next() ^ b;
  Rng r2(x);
  x = r2.Next() ^ c;
  Rng r3(x);
  return r3.Next();
}

}  // namespace quintgr::ai

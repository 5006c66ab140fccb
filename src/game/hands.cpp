// SPDX-License-Identifier: MIT
// The hand evaluator. A line of five cells (0 = empty) is counted by rank and
// suit, scanned for a run of five single ranks (the ace counted both below
// the 2 and above the king, no wrap-around) and classified in this game's
// order, which is not poker's: a straight beats a full house, and a flush
// ranks below three of a kind. Only full lines can be flushes, straights or
// full houses; partly filled lines score pairs, trips and fours as they stand.
#include "game/hands.h"

namespace quintgr {

const PointsTable kBuiltInScoreTable = {35, 30, 16, 12, 10, 6, 5, 3, 1, 0};
PointsTable ScoreTable = kBuiltInScoreTable;

HandCategory ClassifyLine(const LineCells& cells) {
  // rankCount[r] for r = 2..14; rankCount[1] counts the aces a second time.
  int rankCount[15] = {};
  int suitCount[5] = {};
  for (ImageIndex cell : cells) {
    if (cell < 1 || cell > 52) continue;  // empty (0); nothing else is a card
    const int suit = SuitOf(cell);
    const int rank = RankOf(cell);
    ++suitCount[suit];
    ++rankCount[rank];
    if (rank == 14) ++rankCount[1];
  }

  bool flush = false;
  for (int s = 1; s <= 4; ++s) {
    if (suitCount[s] == 5) flush = true;
  }

  int run = 0;
  int start = 0;
  for (int r = 1; run != 5 && r != 15; ++r) {
    if (rankCount[r] == 1) {
      if (run == 0) start = r;
      ++run;
    } else if (run != 0) {
      if (r != 2) break;
      run = 0;  // a low ace not followed by a single 2 is dropped
      start = 0;
    }
  }
  const bool straight = run == 5;

  if (flush && straight) return start == 10 ? RoyalFlush : RunningFlush;
  if (flush) return Flush;
  if (straight) return Straight;

  int most = 0;
  int pairs = 0;
  for (int r = 2; r <= 14; ++r) {
    if (rankCount[r] > most) most = rankCount[r];
    if (rankCount[r] == 2) ++pairs;
  }
  switch (most) {
    case 4:
      return FourOfAKind;
    case 3:
      return pairs > 0 ? FullHouse : ThreeOfAKind;
    case 2:
      return pairs == 2 ? TwoPairs : OnePair;
    default:
      return Nothing;
  }
}

int EvaluateLine(const LineCells& cells) { return ScoreTable[ClassifyLine(cells)]; }

}  // namespace quintgr

// Placeholder: the best immediate line total, first such cell.
#include "ai/computer_player.h"

#include "game/hands.h"

namespace quintgr::ai {

void PrepareComputer(const std::array<std::uint8_t, 10>&) {}

Cell ChooseCell(const Situation& s, const Settings&) {
  Cell best;
  int bestGain = -1;
  for (int c = 1; c <= 5; ++c) {
    for (int r = 1; r <= 5; ++r) {
      if (s.board[c][r] != 0) continue;
      PlayerBoard b = s.board;
      b[c][r] = s.card;
      const LineCells column{b[c][1], b[c][2], b[c][3], b[c][4], b[c][5]};
      const LineCells row{b[1][r], b[2][r], b[3][r], b[4][r], b[5][r]};
      const int gain = s.table[ClassifyLine(column)] + s.table[ClassifyLine(row)];
      if (gain > bestGain) {
        bestGain = gain;
        best = {c, r};
      }
    }
  }
  return best;
}

}  // namespace quintgr::ai

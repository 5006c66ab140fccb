// SPDX-License-Identifier: MIT
// Both players' grids and their ten line scores (columns 1..5, rows 6..10),
// recomputed in full after each of a player's placements.
#include "game/board.h"

#include "game/hands.h"

namespace quintgr {

std::array<PlayerBoard, 2> Board{};
std::array<PlayerScore, 2> Scores{};

void ClearBoards() {
  for (PlayerBoard& grid : Board) {
    for (auto& column : grid) column.fill(0);
  }
}

void StoreCard(int player, ImageIndex image, int column, int row) { Board[player][column][row] = image; }

void RescorePlayer(int player) {
  const PlayerBoard& grid = Board[player];
  PlayerScore& score = Scores[player];
  score.Total = 0;
  for (int c = 1; c <= 5; ++c) {
    score.Lines[c] = static_cast<std::int16_t>(
        EvaluateLine({grid[c][1], grid[c][2], grid[c][3], grid[c][4], grid[c][5]}));
  }
  for (int r = 1; r <= 5; ++r) {
    score.Lines[5 + r] = static_cast<std::int16_t>(
        EvaluateLine({grid[1][r], grid[2][r], grid[3][r], grid[4][r], grid[5][r]}));
  }
  int total = 0;
  for (int line = 1; line <= 10; ++line) total += score.Lines[line];
  score.Total = static_cast<std::int16_t>(total);
}

}  // namespace quintgr

// SPDX-License-Identifier: MIT
// The two players' 5x5 grids and their line scores.
#pragma once

#include <array>
#include <cstdint>

#include "game/cards.h"

namespace quintgr {

// Board[player][column][row], player 0..1, column and row 1..5 (slot 0 unused).
using PlayerBoard = std::array<std::array<ImageIndex, 6>, 6>;
extern std::array<PlayerBoard, 2> Board;

struct PlayerScore {
  std::int16_t Total = 0;
  std::array<std::int16_t, 11> Lines{};  // 1..5 columns, 6..10 rows (slot 0 unused)
};
extern std::array<PlayerScore, 2> Scores;

void ClearBoards();
void StoreCard(int player, ImageIndex image, int column, int row);
void RescorePlayer(int player);

}  // namespace quintgr

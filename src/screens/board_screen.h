// SPDX-License-Identifier: MIT
// The graphics board screen: both grids, the title box with its clock, the
// current card, card pictures in cells, the score labels and the cursor.
#pragma once

#include <cstdint>
#include <vector>

#include "game/cards.h"

namespace quintgr {

struct Point {
  int x, y;
};
constexpr int kTitleBoxLeft = 200, kTitleBoxTop = 0, kTitleBoxRight = 440, kTitleBoxBottom = 25;

Point CellOrigin(int player, int column, int row);
void DrawBoardScreen();
void DrawTitleBox();
void ShowCurrentCard(ImageIndex image);
void DrawCardInCell(int player, ImageIndex image, int column, int row);
void PlaceCard(int player, ImageIndex image, int column, int row);
void DrawScores(int player);
void DrawCursor(int player, int column, int row);
// The hint (--hints): a dotted yellow outline along the edge of an empty
// cell (the background, 0, XORed with 14), clear of the keyboard cursor; a
// second call erases it.
void DrawHint(int player, int column, int row);

// The keyboard cursor's picture, XORed onto a cell by DrawCursor.
extern std::vector<std::uint8_t> CursorImage;
extern unsigned CursorImageSize;
// Draws the keyboard cursor's X on the hidden page 1 and captures it into
// CursorImage (48x40); drawing goes back to page 0.
void BuildCursorImage();

}  // namespace quintgr

// SPDX-License-Identifier: MIT
// The graphics board screen. It is drawn whole once per game and then only
// piece by piece: the current card each turn, a picture per placement, the
// placing player's score labels and, in keyboard play, the XOR cursor.
//
// Score labels are cleared with bars 17 pixels wide, so a three-digit label
// (possible only with a changed points table) is wider than its bar; the
// total line's bar starts 25 pixels in, leaving the start of the name as it
// was drawn. Both are kept as the game always drew them.
#include "screens/board_screen.h"

#include <string>

#include "devices/clock.h"
#include "game/board.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "screens/card_file.h"
#include "screens/text_screens.h"

namespace quintgr {

std::vector<std::uint8_t> CursorImage;
unsigned CursorImageSize = 0;

namespace {

constexpr int kBackgroundColour = 1;
constexpr int kTitleBoxColour = 3;
constexpr int kScoreTextColour = 7;
constexpr int kGridColour = 9;
constexpr int kClockSecondHandColour = 4;
constexpr Point kCurrentCardAt{295, 146};

void PutCard(int x, int y, ImageIndex image) {
  if (image < 1 || image > kPictureCount) return;
  PutImage(x, y, CardImages[static_cast<std::size_t>(image)], CopyPut);
}

}  // namespace

Point CellOrigin(int player, int column, int row) {
  return {player * 355 + (column - 1) * 51 + 15, (row - 1) * 56 + 40};
}

void DrawBoardScreen() {
  SetBkColor(kBackgroundColour);
  ClearDevice();
  SetColor(kGridColour);
  for (int i = 0; i <= 5; ++i) {
    Line(14 + 51 * i, 40, 14 + 51 * i, 320);
    Line(369 + 51 * i, 40, 369 + 51 * i, 320);
    Line(15, 39 + 56 * i, 268, 39 + 56 * i);
    Line(370, 39 + 56 * i, 623, 39 + 56 * i);
  }
  DrawTitleBox();
}

void DrawTitleBox() {
  SetFillStyle(SolidFill, kTitleBoxColour);
  Bar(kTitleBoxLeft, kTitleBoxTop, kTitleBoxRight, kTitleBoxBottom);
  SetFillStyle(SolidFill, kBackgroundColour);
  SetColor(kBackgroundColour);
  SetTextJustify(LeftText, CenterText);
  OutTextXY(kTitleBoxLeft + 5, kTitleBoxTop + 8, "Quintagridell");
  OutTextXY(kTitleBoxLeft + 5, kTitleBoxBottom - 6, "KORVAL Software");
  SetTextJustify(RightText, CenterText);
  OutTextXY(kTitleBoxRight - 5, kTitleBoxTop + 8, "Version 1.3");
  OutTextXY(kTitleBoxRight - 5, kTitleBoxBottom - 6, "June 1990");
  SetTextJustify(LeftText, TopText);
  // The clock takes the drawing colour in force (blue) for its marks and hands.
  StartClock(kTitleBoxRight + 25, 13, 17, kTitleBoxColour, kClockSecondHandColour, false);
}

void ShowCurrentCard(ImageIndex image) { PutCard(kCurrentCardAt.x, kCurrentCardAt.y, image); }

void DrawCardInCell(int player, ImageIndex image, int column, int row) {
  const Point at = CellOrigin(player, column, row);
  PutCard(at.x, at.y, image);
}

void PlaceCard(int player, ImageIndex image, int column, int row) {
  DrawCardInCell(player, image, column, row);
  StoreCard(player, image, column, row);
}

void DrawScores(int player) {
  const PlayerScore& score = Scores[static_cast<std::size_t>(player)];
  SetFillStyle(SolidFill, kBackgroundColour);
  SetColor(kScoreTextColour);
  SetTextJustify(LeftText, TopText);

  for (int c = 1; c <= 5; ++c) {
    const int x = player * 355 + (c - 1) * 51 + 24;
    Bar(x, 30, x + 16, 38);
    OutTextXY(x, 30, Str(score.Lines[static_cast<std::size_t>(c)], 2));
  }

  const int rowX = player == 0 ? 272 : 351;
  for (int r = 1; r <= 5; ++r) {
    const int y = (r - 1) * 56 + 63;
    Bar(rowX, y, rowX + 16, y + 8);
    OutTextXY(rowX, y, Str(score.Lines[static_cast<std::size_t>(5 + r)], 2));
  }

  std::string text = PlayerName[static_cast<std::size_t>(player)] + "  Total score = " + Str(score.Total, 3);
  if (text.size() > 255) text.resize(255);
  const int x = player * 355 + 14;
  const int length = static_cast<int>(text.size());
  Bar(x + 25, 323, x + 8 * length, 331);
  OutTextXY(x, 323, text);
}

void DrawCursor(int player, int column, int row) {
  const Point at = CellOrigin(player, column, row);
  PutImage(at.x + 1, at.y + 8, CursorImage, XORPut);
}

void DrawHint(int player, int column, int row) {
  const Point at = CellOrigin(player, column, row);
  auto flip = [](int x, int y) { PutPixel(x, y, GetPixel(x, y) ^ 14); };
  for (int dx = 0; dx < 50; dx += 2) {
    flip(at.x + dx, at.y);
    flip(at.x + dx, at.y + 54);
  }
  for (int dy = 2; dy < 54; dy += 2) {
    flip(at.x, at.y + dy);
    flip(at.x + 49, at.y + dy);
  }
}

// A white X on colour 0, two strokes of four one-pixel lines each.
void BuildCursorImage() {
  SetActivePage(1);
  SetColor(15);
  Line(102, 100, 147, 137);
  Line(103, 100, 147, 136);
  Line(100, 102, 145, 139);
  Line(100, 103, 144, 139);
  Line(100, 137, 145, 100);
  Line(100, 136, 144, 100);
  Line(102, 139, 147, 102);
  Line(103, 139, 147, 103);
  CursorImageSize = ImageSize(100, 100, 147, 139);
  CursorImage.assign(CursorImageSize, 0);
  GetImage(100, 100, 147, 139, CursorImage);
  SetActivePage(0);
}

}  // namespace quintgr

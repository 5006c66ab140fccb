// SPDX-License-Identifier: MIT
// The high-score panel over the centre of the finished board: the ten
// places with name, score and date, this game's entries in yellow. An entry
// named like the computer is never this game's: its results are not entered.
//
// The panel is as wide as the longest listed name needs. Names up to 54
// characters keep the original layout; longer ones are cut on the panel
// (never in the file) to the longest length that keeps the panel on the
// screen.
#include "scores/high_score_panel.h"

#include <algorithm>

#include "game/board.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "screens/text_screens.h"

namespace quintgr {

namespace {

constexpr int kPanelColour = 3;
constexpr int kTextColour = 1;
constexpr int kHighlightColour = 14;

int LeftReference(int maxX, int nameWidth) { return (maxX - nameWidth - 184) / 2; }

bool PanelFits(int maxX, int nameChars) {
  const int w = 8 * nameChars;
  const int x0 = LeftReference(maxX, w);
  return x0 - 10 >= 0 && x0 + w + 194 <= maxX;
}

bool IsCurrentResult(const HighScoreEntry& e, int player) {
  const auto p = static_cast<std::size_t>(player);
  return e.Score == Scores[p].Total && e.Name == PlayerName[p] && e.Date == DateText;
}

}  // namespace

std::string NumberText(long value, int width) {
  std::string s = Str(value, width);
  if (s.size() > 9) s.resize(9);
  return s;
}

void DrawHighScorePanel(const HighScoreList& list, std::array<bool, 2> entered) {
  int longest = 0;
  for (std::size_t i = 1; i <= 10; ++i) {
    if (list[i].Score > 0) longest = std::max(longest, static_cast<int>(list[i].Name.size()));
  }
  const int maxX = GetMaxX();
  const int maxY = GetMaxY();
  int shown = longest;
  while (shown > 0 && !PanelFits(maxX, shown)) --shown;

  const int w = 8 * shown;
  const int x0 = LeftReference(maxX, w);
  const int x1 = x0 + 32;
  const int x2 = x1 + w;
  const int x3 = x2 + 56;
  const int y0 = (maxY - 160) / 2;
  const int y1 = y0 + 160;

  SetFillStyle(SolidFill, kPanelColour);
  Bar(x0 - 10, y0, x3 + 106, y1 + 7);
  SetColor(kTextColour);
  Rectangle(x0 - 4, y0 + 3, x3 + 102, y1 + 4);

  SetTextJustify(CenterText, TopText);
  OutTextXY(maxX / 2, y0 + 10, "High Scores List");
  SetTextJustify(LeftText, TopText);
  OutTextXY(x1, y0 + 40, "Name");
  OutTextXY(x2 + 8, y0 + 40, "Score");
  OutTextXY(x3 + 8, y0 + 40, "Date");

  for (int i = 1; i <= 10; ++i) OutTextXY(x0 + 6, y0 + 50 + 10 * i, NumberText(i, 2));

  for (int i = 1; i <= 10; ++i) {
    const HighScoreEntry& e = list[static_cast<std::size_t>(i)];
    if (e.Score <= 0) continue;
    const int row = y0 + 50 + 10 * i;
    const bool current = (entered[0] && IsCurrentResult(e, 0)) || (entered[1] && IsCurrentResult(e, 1));
    SetColor(current ? kHighlightColour : kTextColour);
    OutTextXY(x1, row, std::string_view(e.Name).substr(0, static_cast<std::size_t>(shown)));
    OutTextXY(x2, row, NumberText(e.Score, 4));
    OutTextXY(x3, row, e.Date);
    SetColor(kTextColour);
  }
}

}  // namespace quintgr

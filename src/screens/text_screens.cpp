// SPDX-License-Identifier: MIT
// The text-mode screens shown before every game with new players: the rules
// and points screen, a frame of code page 437 box characters filling all 25
// rows, and the two name prompts written into its empty framed rows.
//
// Every row is 79 characters, so column 80 stays blank; rows 1..24 end with
// a line end and row 25 does not, so the screen does not scroll. A points
// value of 100 or more makes its row 80 characters long: the console wraps
// before the line end, leaves an empty row and the screen scrolls up by one.
#include "screens/text_screens.h"

#include <string>
#include <string_view>

#include "game/hands.h"
#include "platform/crt.h"

namespace quintgr {

std::array<std::string, 2> PlayerName;
const char* const ComputerName = "Computer";

namespace {

constexpr char kTopLeft = static_cast<char>(201);
constexpr char kHorizontal = static_cast<char>(205);
constexpr char kTopRight = static_cast<char>(187);
constexpr char kVertical = static_cast<char>(186);
constexpr char kLeftTee = static_cast<char>(204);
constexpr char kRightTee = static_cast<char>(185);
constexpr char kBottomLeft = static_cast<char>(200);
constexpr char kBottomRight = static_cast<char>(188);

constexpr int kRowWidth = 79;
constexpr std::size_t kNameLimit = 255;

std::string RuleRow(char left, char fill, char right) {
  return left + std::string(kRowWidth - 2, fill) + right;
}

// A framed row with texts placed at their start columns (1-based).
std::string FramedRow(std::initializer_list<std::pair<int, std::string_view>> texts) {
  std::string row = RuleRow(kVertical, ' ', kVertical);
  for (const auto& [column, text] : texts) row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  return row;
}

// "║", 8 spaces, the points in 2 columns, 3 spaces, the name from column 15,
// spaces to column 78, "║". Wider points push the closing "║" right.
void WritePointsRow(int points, std::string_view label) {
  Write(std::string(1, kVertical) + std::string(8, ' '));
  WriteInt(points, 2);
  std::string rest = "   " + std::string(label);
  rest.append(static_cast<std::size_t>(kRowWidth - 1 - 11) - rest.size(), ' ');
  rest += kVertical;
  WriteLn(rest);
}

std::string AskName(int row, std::string_view prompt) {
  GotoXY(5, row);
  Write(prompt);
  std::string name = ReadLn();
  if (name.size() > kNameLimit) name.resize(kNameLimit);
  return name;
}

}  // namespace

void ShowRulesScreen() {
  TextColor(7);
  TextBackground(1);
  ClrScr();

  const std::string empty = FramedRow({});
  WriteLn(RuleRow(kTopLeft, kHorizontal, kTopRight));
  WriteLn(FramedRow({{11, "Quintagridell"}, {26, "Rules"}, {43, "KORVAL Software"}, {65, "June 1990"}}));
  WriteLn(RuleRow(kLeftTee, kHorizontal, kRightTee));
  WriteLn(empty);
  WriteLn(FramedRow({{6, "The aim of this game is to get the best hands with the 25 cards given."}}));
  WriteLn(FramedRow({{6, "Both players receive the same cards.  The winner is the player with the"}}));
  WriteLn(FramedRow({{6, "highest score for all ten \"hands\" (5 Vertical and 5 horizontal)."}}));
  WriteLn(empty);
  WriteLn(FramedRow({{6, "Press ESC key to abort game."}}));
  WriteLn(empty);
  WriteLn(FramedRow({{8, "Scores"}}));
  for (std::size_t i = 0; i < CategoryLabels.size(); ++i) WritePointsRow(ScoreTable[i], CategoryLabels[i]);
  for (int i = 0; i < 4; ++i) WriteLn(empty);
  Write(RuleRow(kBottomLeft, kHorizontal, kBottomRight));
}

void AskPlayerNames(std::string& first, std::string& second, const std::optional<std::string>& secondName) {
  first = AskName(22, "Please enter the name of Player 1 : ");
  if (secondName) {
    GotoXY(5, 23);
    Write(std::string_view("Please enter the name of Player 2 : "));
    WriteLn(*secondName);
    second = *secondName;
    return;
  }
  second = AskName(23, "Please enter the name of Player 2 : ");
}

}  // namespace quintgr

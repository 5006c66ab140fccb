// SPDX-License-Identifier: MIT
#include "flow/turn_state.h"

#include "devices/clock.h"
#include "platform/graph.h"

namespace quintgr {

std::string CardFileName;
std::string ScoreTableFileName;
bool MousePresent = false;
bool CardFilePending = false;
int GraphDriver = EGA, GraphMode = EGAHi;

bool PlayAgain = true, SamePlayers = false;
int TurnNumber = 1;
ImageIndex CurrentImage = 0;
int CurrentPlayer = 0;
bool CellChosen = false;
int CellColumn = 3, CellRow = 3;
std::int32_t GameDeal = 0;
std::array<Placements, 2> PlacedCells{};
std::array<bool, 2> HintsUsed{};
std::uint64_t GameSeed = 0;

int PreviousColumn = 3, PreviousRow = 3;
std::uint8_t LastKey = kNoKey;
int PointerX = 0, PointerY = 0, LeftButton = 0, RightButton = 0;

}  // namespace quintgr

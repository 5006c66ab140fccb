// The loop of games.
#pragma once

#include <cstdint>

#include "game/cards.h"

namespace quintgr {

extern bool PlayAgain, SamePlayers;
extern int TurnNumber;
extern ImageIndex CurrentImage;
extern int CurrentPlayer;
extern bool CellChosen;
extern int CellColumn, CellRow;
// The next game's deal number (--deal), 1..2^31-1; 0: shuffle by the time of day.
extern std::int32_t DealNumber;

[[noreturn]] void RunGameLoop();

}  // namespace quintgr

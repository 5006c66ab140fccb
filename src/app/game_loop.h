// The loop of games.
#pragma once

#include "game/cards.h"

namespace quintgr {

extern bool PlayAgain, SamePlayers;
extern int TurnNumber;
extern ImageIndex CurrentImage;
extern int CurrentPlayer;
extern bool CellChosen;
extern int CellColumn, CellRow;

[[noreturn]] void RunGameLoop();

}  // namespace quintgr

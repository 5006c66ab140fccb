// The loop of games.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "game/cards.h"
#include "game/game_record.h"

namespace quintgr {

extern bool PlayAgain, SamePlayers;
extern int TurnNumber;
extern ImageIndex CurrentImage;
extern int CurrentPlayer;
extern bool CellChosen;
extern int CellColumn, CellRow;
// The next game's deal number (--deal), 1..2^31-1; 0: shuffle by the time of day.
extern std::int32_t DealNumber;
// --deal=today: DealNumber becomes the date of the run as YYYYMMDD at start-up.
extern bool DealOfToday;
// The current game's deal number, 0 when it was shuffled by the time of day.
extern std::int32_t GameDeal;
// The cell each card of the current game went to, per player.
extern std::array<Placements, 2> PlacedCells;
// --against: every game of the run deals this game's cards, and player 2
// places them where it did.
extern std::optional<PlayerGame> Challenge;
// --replay: this game is played back (one side only when ReplayOneSide) and
// the program ends at its end notice.
extern std::optional<GameRecord> Replay;
extern bool ReplayOneSide;

[[noreturn]] void RunGameLoop();

}  // namespace quintgr

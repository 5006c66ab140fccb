// SPDX-License-Identifier: MIT
// The state the game flow shares: the run's (file names, mouse, graphics
// mode: set at start-up) and the turn's (whose turn, which card, the chosen
// cell, the last input read). The start-up, the game loop, the turn input,
// the prompts and the computer's turn read and write it; each keeps its
// design name.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "ai/computer_player.h"
#include "game/cards.h"
#include "game/game_record.h"

namespace quintgr {

// What the run asks of the games, handed to the game loop by the start-up
// (taken from the command line's settings).
struct GamePlan {
  std::optional<ai::Level> computer;   // player 2 is the computer
  std::int32_t deal = 0;               // the first game's deal number; 0 for the time of day
  bool dealToday = false;              // the date's deal, YYYYMMDD
  std::optional<PlayerGame> against;   // player 2 plays this recorded game
  std::optional<GameRecord> replay;    // the game played back
  bool replayOneSide = false;          // a game code's replay: the left grid only
};

// The run. Names from the command line are cut to 80 characters; the full
// paths of an installed game (file_places.h) are not.
extern std::string CardFileName;
extern std::string ScoreTableFileName;
extern bool MousePresent;
extern bool CardFilePending;
extern int GraphDriver, GraphMode;

// The games and the turn.
extern bool PlayAgain, SamePlayers;
extern int TurnNumber;
extern ImageIndex CurrentImage;
extern int CurrentPlayer;
extern bool CellChosen;
extern int CellColumn, CellRow;
// The game's deal number (0 when it was shuffled by the time of day) and the
// cell each card went to, per player: what its record keeps.
extern std::int32_t GameDeal;
extern std::array<Placements, 2> PlacedCells;

// The turn's input: the keyboard cursor's last cell, the last key, and the
// pointer and buttons of the last click.
extern int PreviousColumn, PreviousRow;
extern std::uint8_t LastKey;
extern int PointerX, PointerY, LeftButton, RightButton;

}  // namespace quintgr

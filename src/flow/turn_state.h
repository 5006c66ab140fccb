// SPDX-License-Identifier: MIT
// The state the game flow shares, all in this header: what the run asks of
// the games (GamePlan: made by the start-up from the settings and handed
// down the loop, never copied into a global), the run's state (file names,
// mouse, graphics mode: set at start-up) and the game's and the turn's
// (whose turn, which card, the chosen cell, the last input read, the game's
// seed). The start-up, the game loop, the turn input, the prompts and the
// computer's turn read and write it; each global keeps its design name.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "ai/computer_player.h"
#include "game/cards.h"
#include "game/game_record.h"
#include "scores/history_file.h"

namespace quintgr {

// How the computer plays as player 2.
struct ComputerSetup {
  ai::Level level = ai::Level::Normal;
  int workPercent = 100;  // share of the level's fixed counts, 1..100
  // True in the window: the computer thinks on a worker thread while the
  // program waits in short delays, so the window stays alive and keys typed
  // meanwhile stay queued. False headless: the program waits for it without
  // letting any time pass, so thinking takes no virtual time.
  bool thinksAside = true;
};

// How a person's hints are worked out (--hints): the hard level's choice,
// thought out aside as the computer's own turn is.
struct HintSetup {
  int workPercent = 100;  // share of the hard level's work, 1..100
  bool thinksAside = true;
};

// What the run asks of the games, handed to the game loop by the start-up
// (taken from the command line's settings).
struct GamePlan {
  std::optional<ComputerSetup> computer;  // player 2 is the computer
  std::int32_t deal = 0;               // the first game's deal number; 0 for the time of day
  bool dealToday = false;              // the date's deal, YYYYMMDD
  std::optional<PlayerGame> against;   // player 2 plays this recorded game
  std::optional<GameRecord> replay;    // the game played back
  bool replayOneSide = false;          // a game code's replay: the left grid only
  HistoryPlace history;                // where each game played to the end is added
  std::optional<HintSetup> hints;      // ? in a person's turn shows the hard computer's cell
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
// Whether each player asked for a hint this game (the record keeps it).
extern std::array<bool, 2> HintsUsed;
// The game's own seed: the generator's state after the shuffle, a function
// of the shuffle's seed (the time of day or the deal number) alone. The
// computer's random numbers come from it and the turn number.
extern std::uint64_t GameSeed;

// The turn's input: the keyboard cursor's last cell, the last key, and the
// pointer and buttons of the last click.
extern int PreviousColumn, PreviousRow;
extern std::uint8_t LastKey;
extern int PointerX, PointerY, LeftButton, RightButton;

}  // namespace quintgr

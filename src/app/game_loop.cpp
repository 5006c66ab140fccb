// SPDX-License-Identifier: MIT
// The loop of games. Each pass is one game: clear the boards, shuffle, show
// the rules and ask the names when the players are new (reading the card
// pictures on the first game only), then 25 turns in which both players
// place the same card (player 2 may be the computer), the end notice, the
// high scores, and the questions "Play again ?" and "Same Players ?". The
// run ends here after "Play again ?" is answered No, or inside the turn input
// when a game is aborted.
#include "app/game_loop.h"

#include <limits>

#include "app/computer_turn.h"
#include "app/prompts.h"
#include "app/turn_input.h"
#include "app/turn_state.h"
#include "devices/mouse.h"
#include "game/board.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "scores/high_scores.h"
#include "screens/board_screen.h"
#include "screens/card_file.h"
#include "screens/text_screens.h"

namespace quintgr {


namespace {

void MeetNewPlayers(bool computerOpponent) {
  RestoreCrtMode();
  ShowRulesScreen();
  if (CardFilePending) ReadCardFile(CardFileName);
  CardFilePending = false;
  AskPlayerNames(PlayerName[0], PlayerName[1], computerOpponent);
  SetGraphMode(GraphMode);
}

// With --deal the games of the run play deal N, N+1, ... (after the last
// deal number, 1 again); otherwise the shuffle is seeded from the time of day.
void ShuffleForGame(std::int32_t& dealNumber) {
  if (dealNumber > 0) {
    ShuffleDeal(dealNumber);
    dealNumber = dealNumber == std::numeric_limits<std::int32_t>::max() ? 1 : dealNumber + 1;
  } else {
    ShuffleDeck();
  }
  GameSeed = RandSeed;
}

void PlayTurns(bool computerOpponent) {
  for (TurnNumber = 1; TurnNumber <= 25; ++TurnNumber) {
    CurrentImage = ImageIndexOf(Deck[static_cast<std::size_t>(TurnNumber)]);
    ShowCurrentCard(CurrentImage);
    for (CurrentPlayer = 0; CurrentPlayer <= 1; ++CurrentPlayer) {
      const bool computer = CurrentPlayer == 1 && computerOpponent;
      CellChosen = false;
      if (computer) {
        PickCellByComputer();
      } else if (MousePresent) {
        PickCellByMouse();
      } else {
        PickCellByKeys();
      }
      PlaceCard(CurrentPlayer, CurrentImage, CellColumn, CellRow);
      RescorePlayer(CurrentPlayer);
      DrawScores(CurrentPlayer);
      if (computer) ComputerPause();
    }
  }
}

}  // namespace

void RunGameLoop(const Settings& settings) {
  const bool computerOpponent = settings.computer.has_value();
  // The next game's deal number, 1..2^31-1; 0: shuffle by the time of day.
  std::int32_t dealNumber = settings.deal;
  PlayAgain = true;
  SamePlayers = false;
  while (PlayAgain) {
    ClearBoards();
    ShuffleForGame(dealNumber);
    if (!SamePlayers) MeetNewPlayers(computerOpponent);
    if (MousePresent) SetPointerPosition(320, 220);
    DrawBoardScreen();
    PlayTurns(computerOpponent);
    ShowEndNotice();
    UpdateHighScores(computerOpponent);
    PlayAgain = AskPlayAgain();
    if (PlayAgain) SamePlayers = AskSamePlayers();
  }
  CloseGraph();
  Halt(0);
}

}  // namespace quintgr

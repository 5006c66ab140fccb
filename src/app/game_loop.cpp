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
#include "app/startup.h"
#include "app/turn_input.h"
#include "devices/mouse.h"
#include "game/board.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "scores/high_scores.h"
#include "screens/board_screen.h"
#include "screens/card_file.h"
#include "screens/text_screens.h"

namespace quintgr {

bool PlayAgain = true, SamePlayers = false;
int TurnNumber = 1;
ImageIndex CurrentImage = 0;
int CurrentPlayer = 0;
bool CellChosen = false;
int CellColumn = 3, CellRow = 3;
std::int32_t DealNumber = 0;

namespace {

void MeetNewPlayers() {
  RestoreCrtMode();
  ShowRulesScreen();
  if (CardFilePending) ReadCardFile(CardFileName);
  CardFilePending = false;
  AskPlayerNames(PlayerName[0], PlayerName[1]);
  SetGraphMode(GraphMode);
}

// With --deal the games of the run play deal N, N+1, ... (after the last
// deal number, 1 again); otherwise the shuffle is seeded from the time of day.
void ShuffleForGame() {
  if (DealNumber > 0) {
    ShuffleDeal(DealNumber);
    DealNumber = DealNumber == std::numeric_limits<std::int32_t>::max() ? 1 : DealNumber + 1;
  } else {
    ShuffleDeck();
  }
  GameSeed = RandSeed;
}

void PlayTurns() {
  for (TurnNumber = 1; TurnNumber <= 25; ++TurnNumber) {
    CurrentImage = ImageIndexOf(Deck[static_cast<std::size_t>(TurnNumber)]);
    ShowCurrentCard(CurrentImage);
    for (CurrentPlayer = 0; CurrentPlayer <= 1; ++CurrentPlayer) {
      const bool computer = CurrentPlayer == 1 && ComputerOpponent;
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

void RunGameLoop() {
  PlayAgain = true;
  SamePlayers = false;
  while (PlayAgain) {
    ClearBoards();
    ShuffleForGame();
    if (!SamePlayers) MeetNewPlayers();
    if (MousePresent) SetPointerPosition(320, 220);
    DrawBoardScreen();
    PlayTurns();
    ShowEndNotice();
    UpdateHighScores();
    PlayAgain = AskPlayAgain();
    if (PlayAgain) SamePlayers = AskSamePlayers();
  }
  StopGraphics();
  Halt(0);
}

}  // namespace quintgr

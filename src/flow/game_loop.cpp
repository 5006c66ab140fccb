// SPDX-License-Identifier: MIT
// The loop of games. Each pass is one game: clear the boards, shuffle, show
// the rules and ask the names when the players are new (reading the card
// pictures on the first game only), then 25 turns in which both players
// place the same card (player 2 may be the computer or a recorded game), the
// end notice, the high scores, and the questions "Play again ?" and "Same
// Players ?". The run ends here after "Play again ?" is answered No, or
// inside the turn input when a game is aborted. Every game played to the end
// is added to the game history before its end notice. A challenge
// (--against) deals its recorded cards in every game of the run; a replay
// (--replay) shows its recorded game on the board screen, without names
// asked or scores kept, and ends the run at its end notice.
#include "flow/game_loop.h"

#include <iostream>
#include <limits>

#include "devices/mouse.h"
#include "flow/computer_turn.h"
#include "flow/game_title.h"
#include "flow/prompts.h"
#include "flow/turn_input.h"
#include "flow/turn_players.h"
#include "flow/turn_state.h"
#include "game/board.h"
#include "game/hands.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/window_title.h"
#include "scores/high_scores.h"
#include "scores/history_file.h"
#include "screens/board_screen.h"
#include "screens/card_file.h"
#include "screens/text_screens.h"

namespace quintgr {

namespace {

PlayerKind KindOf(const GamePlan& plan, int player) {
  switch (WhoPlays(plan, player)) {
    case TurnPlayer::Computer:
      return plan.computer->level == ai::Level::Easy   ? PlayerKind::ComputerEasy
             : plan.computer->level == ai::Level::Hard ? PlayerKind::ComputerHard
                                                       : PlayerKind::ComputerNormal;
    case TurnPlayer::Recorded:
      return PlayerKind::Recorded;
    default:
      return PlayerKind::Person;
  }
}

// This game as it stands after its last placement: the deal, the table in
// force, the cards, the players' names, kinds, cells and totals.
GameRecord RecordOfThisGame(const GamePlan& plan) {
  GameRecord g;
  const DosDate d = GetDate();
  const DosTime t = GetTime();
  g.when = {d.year, d.month, d.day, t.hour, t.minute, t.second};
  g.deal = GameDeal;
  g.table = ScoreTable;
  for (std::size_t k = 0; k < 25; ++k) g.cards[k] = Deck[k + 1];
  for (int p = 0; p < 2; ++p) {
    RecordedPlayer& player = g.players[static_cast<std::size_t>(p)];
    player.kind = KindOf(plan, p);
    player.name = PlayerName[static_cast<std::size_t>(p)].substr(0, kRecordedNameLimit);
    player.cells = PlacedCells[static_cast<std::size_t>(p)];
    player.total = Scores[static_cast<std::size_t>(p)].Total;
    player.hinted = HintsUsed[static_cast<std::size_t>(p)];
  }
  return g;
}

void MeetNewPlayers(const std::optional<std::string>& secondName) {
  RestoreCrtMode();
  ShowRulesScreen();
  if (CardFilePending) ReadCardFile(CardFileName);
  CardFilePending = false;
  AskPlayerNames(PlayerName[0], PlayerName[1], secondName);
  SetGraphMode(GraphMode);
}

// The deck of a recorded game: its 25 cards first, the others after them.
void DealRecordedCards(const DealtCards& cards) {
  std::array<bool, 53> dealt{};
  for (std::size_t k = 0; k < 25; ++k) {
    Deck[k + 1] = cards[k];
    dealt[static_cast<std::size_t>(ImageIndexOf(cards[k]))] = true;
  }
  std::size_t next = 26;
  for (std::size_t k = 1; k <= 52; ++k) {
    if (!dealt[k]) Deck[next++] = InitialDeck[k];
  }
}

// With --deal the games of the run play deal N, N+1, ... (after the last
// deal number, 1 again); otherwise the shuffle is seeded from the time of
// day. A challenge deals the recorded cards every time.
void ShuffleForGame(std::int32_t& dealNumber, const std::optional<PlayerGame>& challenge) {
  if (challenge) {
    DealRecordedCards(challenge->cards);
    GameDeal = challenge->deal;
  } else if (dealNumber > 0) {
    GameDeal = dealNumber;
    ShuffleDeal(dealNumber);
    dealNumber = dealNumber == std::numeric_limits<std::int32_t>::max() ? 1 : dealNumber + 1;
  } else {
    GameDeal = 0;
    ShuffleDeck();
  }
  GameSeed = RandSeed;
}

void PlayTurns(const GamePlan& plan) {
  for (TurnNumber = 1; TurnNumber <= 25; ++TurnNumber) {
    CurrentImage = ImageIndexOf(Deck[static_cast<std::size_t>(TurnNumber)]);
    ShowCurrentCard(CurrentImage);
    for (CurrentPlayer = 0; CurrentPlayer <= 1; ++CurrentPlayer) {
      if (WhoPlays(plan, CurrentPlayer) == TurnPlayer::Nobody) continue;
      PickCell(plan, CurrentPlayer);
      PlacedCells[static_cast<std::size_t>(CurrentPlayer)][static_cast<std::size_t>(TurnNumber - 1)] =
          PlacementOf(CellColumn, CellRow);
      PlaceCard(CurrentPlayer, CurrentImage, CellColumn, CellRow);
      RescorePlayer(CurrentPlayer);
      DrawScores(CurrentPlayer);
      AfterPlacement(plan, CurrentPlayer);
    }
  }
}

// The result of a challenge, outside the 1990 picture: in the window's
// title and as a line on standard output.
void TellResult(const std::string& line) {
  platform::SetWindowTitle("Quintagridell - " + line);
  std::cout << line << '\n' << std::flush;
}

// The recorded game on the board screen, then its end notice; the high
// scores and the history are not touched.
[[noreturn]] void PlayReplay(const GamePlan& plan) {
  const GameRecord& replay = *plan.replay;
  const bool oneSide = plan.replayOneSide;
  platform::SetWindowTitle(GameTitle(plan, replay.deal));
  ClearBoards();
  DealRecordedCards(replay.cards);
  ScoreTable = replay.table;
  for (std::size_t p = 0; p < 2; ++p) PlayerName[p] = oneSide && p == 1 ? std::string() : replay.players[p].name;
  // On the text screen, as before the first game, so that a card file that
  // cannot be read is reported where it can be seen.
  RestoreCrtMode();
  ReadCardFile(CardFileName);
  CardFilePending = false;
  SetGraphMode(GraphMode);
  if (MousePresent) SetPointerPosition(320, 220);
  DrawBoardScreen();
  PlayTurns(plan);
  // The title keeps saying whose game it is; the result goes to the terminal.
  std::cout << (oneSide ? ResultLine(PlayerName[0], Scores[0].Total)
                        : ResultLine(PlayerName[0], Scores[0].Total, PlayerName[1], Scores[1].Total))
            << '\n'
            << std::flush;
  ShowEndNotice();
  CloseGraph();
  Halt(0);
}

// The deal of the date of the run: 20261224 on 24 December 2026.
std::int32_t DealOfToday() {
  const DosDate d = GetDate();
  return d.year * 10000 + d.month * 100 + d.day;
}

}  // namespace

void RunGameLoop(const GamePlan& plan) {
  if (plan.replay) PlayReplay(plan);
  // Player 2's name when it is not asked: the computer's, the recorded player's.
  const std::optional<std::string> secondName = plan.against    ? plan.against->player.name
                                                : plan.computer ? std::optional<std::string>(ComputerName)
                                                                : std::nullopt;
  // The next game's deal number, 1..2^31-1; 0: shuffle by the time of day.
  std::int32_t dealNumber = plan.dealToday ? DealOfToday() : plan.deal;
  PlayAgain = true;
  SamePlayers = false;
  while (PlayAgain) {
    ClearBoards();
    HintsUsed = {};
    ShuffleForGame(dealNumber, plan.against);
    platform::SetWindowTitle(GameTitle(plan, GameDeal));
    if (!SamePlayers) MeetNewPlayers(secondName);
    if (MousePresent) SetPointerPosition(320, 220);
    DrawBoardScreen();
    PlayTurns(plan);
    const GameRecord record = RecordOfThisGame(plan);
    if (plan.against) TellResult(ResultLine(PlayerName[0], Scores[0].Total, PlayerName[1], Scores[1].Total));
    AddToHistory(plan.history, record);
    if (GameRecorded) GameRecorded(record);
    ShowEndNotice();
    // Player 2 is entered only when a person; a player who asked for hints
    // is not (the list is of games played alone).
    UpdateHighScores({!HintsUsed[0], !secondName.has_value() && !HintsUsed[1]});
    PlayAgain = AskPlayAgain();
    if (PlayAgain) SamePlayers = AskSamePlayers();
  }
  CloseGraph();
  Halt(0);
}

}  // namespace quintgr

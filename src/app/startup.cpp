// SPDX-License-Identifier: MIT
// Program start-up, run once: the clock's resting state, the display driver,
// the date of the run, the mouse, the two file names with their presence
// tests, the points table (and with it the computer opponent's preparation),
// the graphics screen, and then either the mouse pointer's range or the
// keyboard cursor picture. Hands over to the game loop and never returns;
// every end of the program goes through Halt.
//
// The two start-up messages go to the text console and also to standard
// output, one line each, so that a player who started the game from a
// terminal sees them.
#include "app/startup.h"

#include <iostream>
#include <string_view>

#include "app/file_places.h"
#include "devices/clock.h"
#include "devices/mouse.h"
#include "flow/computer_turn.h"
#include "flow/game_loop.h"
#include "flow/turn_players.h"
#include "flow/turn_state.h"
#include "game/hands.h"
#include "game/score_table_file.h"
#include "platform/crt.h"
#include "platform/dos.h"
#include "platform/graph.h"
#include "platform/warnings.h"
#include "scores/high_scores.h"
#include "scores/history_file.h"
#include "screens/board_screen.h"
#include "screens/text_screens.h"

namespace quintgr {


namespace {

constexpr std::size_t kFileNameLimit = 80;
constexpr int kAnyAttribute = 63;

std::string FileNameArgument(int n, std::string_view fallback) {
  std::string name = ParamCount() >= n ? ParamStr(n) : std::string(fallback);
  if (name.size() > kFileNameLimit) name.resize(kFileNameLimit);
  return name;
}

void ConsoleLine(const std::string& line) {
  WriteLn(line);
  std::cout << line << '\n' << std::flush;
}

}  // namespace

HistoryPlace HistoryPlaceOf(const Settings& settings) {
  return ChooseHistoryPlace(settings.noHistory, settings.history, UserDataFolder());
}

bool FindReplay(Settings& settings, std::string& error) {
  if (settings.replayCode) {
    settings.replay = ReplayOfCode(*settings.replayCode);
    settings.replayOneSide = true;
  }
  if (settings.replayNumber == 0) return true;
  const std::string file = HistoryPlaceOf(settings).file;
  std::vector<GameRecord> games;
  if (!ReadHistory(file, games, error)) return false;
  const auto n = static_cast<std::size_t>(settings.replayNumber);
  if (n > games.size()) {
    error = "--replay=" + std::to_string(n) + ": the game history" +
            (file.empty() ? std::string() : " \"" + file + "\"") + " holds " +
            std::to_string(games.size()) + (games.size() == 1 ? " game" : " games");
    return false;
  }
  settings.replay = games[games.size() - n];
  return true;
}

void StartGraphics() {
  GraphDriver = EGA;
  GraphMode = EGAHi;
  InitGraph(GraphDriver, GraphMode, "");
}

void StopGraphics() { CloseGraph(); }

void RunProgram(const Settings& settings) {
  InitClock();
  RegisterBGIdriver();
  CardFilePending = true;
  MakeDateText();
  MousePresent = MouseReset();

  // Installed mode names the files by their full paths, which are not cut.
  const FilePlaces places = FindFilePlaces();
  if (places.installed) {
    HighScoreFileName = places.highScoreFile;
    HighScoreFolder = places.userDataFolder;
  }

  CardFileName = places.installed ? places.cardFile : FileNameArgument(1, "cards.tpg");
  if (FindFirst(CardFileName, kAnyAttribute) != 0) {
    const std::string message = "Fatal Error - card file \"" + CardFileName + "\" not found(?)";
    ConsoleLine(message);
    platform::NoteFatal(message);
    Halt(0);
  }

  ScoreTableFileName = places.installed ? places.scoreTableFile : FileNameArgument(2, "quintgr.ini");
  if (!places.fallbackScoreTableFile.empty()) ScoreTableFileName = places.fallbackScoreTableFile;
  if (FindFirst(ScoreTableFileName, kAnyAttribute) != 0) {
    ConsoleLine("Error - initialisation file \"" + ScoreTableFileName + "\" not found(?)");
    constexpr std::string_view pressAnyKey = "press any key . . . ";
    Write(pressAnyKey);
    std::cout << pressAnyKey << '\n' << std::flush;
    WaitClickOrKey();
  } else {
    const ScoreTableLoad noted = LoadScoreTable(ScoreTableFileName);
    if (noted.loneLineFeed) platform::Warn(LoneLineFeedWarning(ScoreTableFileName));
    for (const ScoreTableLoad::Note& note : noted.notes) platform::Warn(ScoreTableWarning(ScoreTableFileName, note));
  }
  // A recorded game is played by the points it was played by.
  if (settings.against) ScoreTable = settings.against->table;
  GamePlan plan{std::nullopt, settings.deal, settings.dealToday, settings.against, settings.replay,
                settings.replayOneSide, HistoryPlaceOf(settings), std::nullopt};
  if (settings.computer) {
    plan.computer = ComputerSetup{*settings.computer, settings.computerWorkPercent, !settings.headless};
    PrepareComputerPlayer(*plan.computer);
  }
  if (settings.hints && !settings.replay) {
    plan.hints = HintSetup{settings.computerWorkPercent, !settings.headless};
    // The hints ask the hard level, which needs what the computer needs.
    if (!plan.computer) PrepareComputerPlayer({ai::Level::Hard, settings.computerWorkPercent, !settings.headless});
  }

  StartGraphics();
  if (MousePresent) {
    SetPointerRange(0, 0, GetMaxX(), GetMaxY());
  } else {
    BuildCursorImage();
  }
  RunGameLoop(plan);
}

}  // namespace quintgr

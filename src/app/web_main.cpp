// SPDX-License-Identifier: MIT
// Program entry of the browser build: the options come from the page's
// address (?no-mouse, ?mute, ?clock=YYYY-MM-DDTHH:MM:SS, ?computer[=LEVEL],
// ?deal=N or today, ?against=CODE, ?replay=CODE or N: the options table's
// address options, checked as on the command line; anything else is ignored
// with a message in the browser's console, and a refused code is also told
// below the picture). The deck and the points file are fetched from beside
// the page into /game, the current folder, so that the game names them as
// the player knows them; the high-score file and the game history live in
// /scores, which the browser keeps between visits. After each game the page
// offers a challenge link (and a review) for each person who played, and
// shows each person's record, as --stats prints it.
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/startup.h"
#include "backends/web/web_backend.h"
#include "backends/web/web_page.h"
#include "game/game_code.h"
#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/render.h"
#include "scores/high_scores.h"
#include "scores/history_file.h"
#include "scores/player_stats.h"

namespace {

constexpr char kHistoryFile[] = "/scores/quintgr.games";

// A refused value is named in the console, and below the picture too when
// the player may have come by a link (a mistyped or cut code).
void Refused(const std::string& what) {
  platform::web::ConsoleMessage("quintgr: " + what);
  platform::web::ShowNotice(what);
}

quintgr::Settings SettingsFromAddress() {
  quintgr::Settings settings;
  std::istringstream lines(platform::web::AddressOptions());
  std::string line;
  while (std::getline(lines, line)) {
    const std::string name = line.substr(0, line.find('='));
    if (!quintgr::AddressOption(name)) {
      platform::web::ConsoleMessage("quintgr: ignoring the unknown option \"" + line + "\" in the address");
      continue;
    }
    std::string arg = "--" + line;
    std::string program = "quintgr";
    char* argv[] = {program.data(), arg.data(), nullptr};
    std::string error;
    // On a copy, so that a value refused (or clashing with one before it) changes nothing.
    quintgr::Settings one = settings;
    if (quintgr::ParseOptions(2, argv, one, error)) {
      settings = one;
    } else {
      Refused("ignoring \"" + line + "\" in the address: " + error);
    }
  }
  return settings;
}

// The players' record from the page's own history, below the picture.
void ShowStats() {
  std::vector<quintgr::GameRecord> games;
  std::string error;
  if (!quintgr::ReadHistory(kHistoryFile, games, error)) return;
  std::vector<quintgr::PlayerStats> stats = quintgr::CountStats(games);
  for (quintgr::PlayerStats& s : stats) s.name = platform::Cp437ToUtf8(s.name);
  platform::web::ShowStats(quintgr::FormatStats(stats));
}

// After each game, a challenge link for each person who played, and the
// record with that game in it.
void OfferChallenges(const quintgr::GameRecord& game) {
  std::string lines;
  for (int p = 0; p < 2; ++p) {
    const quintgr::RecordedPlayer& player = game.players[static_cast<std::size_t>(p)];
    if (player.kind != quintgr::PlayerKind::Person) continue;
    lines += platform::Cp437ToUtf8(player.name) + "\t" + quintgr::EncodeGameCode(game.Player(p)) + "\n";
  }
  platform::web::ShowChallenges(lines);
  ShowStats();
}

}  // namespace

int main() {
  // Emscripten starts with a file creation mask of 0777, which would give
  // new files no permissions at all; a desktop's usual mask instead.
  ::umask(022);
  platform::web::PrepareFiles("/scores", "cards.tpg\nquintgr.ini\n", "/game");
  if (::chdir("/game") != 0) platform::web::ConsoleMessage("quintgr: no folder for the game's files");
  quintgr::HighScoreFileName = "/scores/quintgr.hi";
  quintgr::Settings settings = SettingsFromAddress();
  settings.history = kHistoryFile;
  std::string error;
  if (!quintgr::FindReplay(settings, error)) Refused(error);
  quintgr::GameRecorded = OfferChallenges;
  ShowStats();
  SetCommandLine({"cards.tpg", "quintgr.ini"});
  platform::TheMachine().mouse.installed = !settings.noMouse;
  platform::SetBackend(platform::MakeWebBackend({settings.mute, settings.clock}));
  quintgr::RunProgram(settings);
}

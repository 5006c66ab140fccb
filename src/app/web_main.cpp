// SPDX-License-Identifier: MIT
// Program entry of the browser build: the options come from the page's
// address (?no-mouse, ?mute, ?clock=YYYY-MM-DDTHH:MM:SS, ?computer[=LEVEL],
// ?deal=N or today, ?against=CODE, ?replay=CODE or N: the options table's
// address options, checked as on the command line; anything else is ignored
// with a message in the browser's console; a refused value is told below
// the picture in the page's words, and a refused challenge or replay starts
// no game: the page offers a fresh one instead). The deck and the points file are fetched from beside
// the page into /game, the current folder, so that the game names them as
// the player knows them; the high-score file and the game history live in
// /scores, which the browser keeps between visits. After each game the page
// offers a challenge link (and a review) for each person who played, and
// shows each person's record, as --stats prints it.
#include <sys/stat.h>
#include <unistd.h>

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/startup.h"
#include "backends/web/web_backend.h"
#include "backends/web/web_page.h"
#include "game/game_code.h"
#include "game/hands.h"
#include "game/score_table_file.h"
#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/render.h"
#include "scores/high_scores.h"
#include "scores/history_file.h"
#include "scores/player_stats.h"

namespace {

constexpr char kHistoryFile[] = "/scores/quintgr.games";

// A refused value is named in the console as the options say it, and below
// the picture in words for the player, who may have come by a link (a
// mistyped or cut code).
void Refused(const std::string& line, const std::string& error) {
  platform::web::ConsoleMessage("quintgr: ignoring \"" + line + "\" in the address: " + error);
  platform::web::ShowNotice("Part of this page's address (\"" + line + "\") was not understood and is left out.");
}

// A challenge or a replay that cannot be played: one message, and the page
// offers a fresh game; no other game starts.
bool Unplayable(const std::string& name, const std::string& why) {
  platform::web::ConsoleMessage("quintgr: " + why);
  const std::string words =
      name == "against" ? "This challenge link does not hold a valid game code: it may have been cut short or changed when it was copied."
                        : "This replay link does not hold a valid game code: it may have been cut short or changed when it was copied.";
  platform::web::ShowRefusal(words);
  return false;
}

// The settings of the address; false when it asks for a game that cannot be
// played (told on the page).
bool SettingsFromAddress(quintgr::Settings& settings) {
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
    } else if ((name == "against" || name == "replay") && error.find("game code") != std::string::npos) {
      return Unplayable(name, error);
    } else {
      Refused(line, error);
    }
  }
  return true;
}

// A replay of the Nth last game of a history that holds fewer.
void NoSuchReplay(const quintgr::Settings& settings, const std::string& why) {
  platform::web::ConsoleMessage("quintgr: " + why);
  std::vector<quintgr::GameRecord> games;
  std::string error;
  const std::size_t held = quintgr::ReadHistory(settings.history, games, error) ? games.size() : 0;
  std::string words = "There is no game " + std::to_string(settings.replayNumber) + " to replay: ";
  words += held == 0   ? std::string("no game has been played to its end in this browser yet.")
           : held == 1 ? std::string("this browser keeps 1 game, the last one played.")
                       : "this browser keeps " + std::to_string(held) + " games (1 is the last one played).";
  platform::web::ShowRefusal(words);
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

// The page's points control checks a points file the player picked with the
// game's own reader, before a run is started with it as quintgr.ini: the
// file's size bytes are read as quintgr.ini is, and the points it gives go to
// points (9 bytes, Royal Flush to 1 pair; a hand the file leaves out keeps
// the built-in points). *set gets a bit for each hand the file sets (bit 0
// Royal Flush ... bit 8 1 pair), and bit 9 when it has Unix line ends.
// Returns what the reader noted, one line each ("LINE\tTEXT\n", LINE 0 for
// the whole file), in malloc'd UTF-8 for the caller to free. The points in
// force are left as they were.
extern "C" EMSCRIPTEN_KEEPALIVE char* qg_check_points(const std::uint8_t* bytes, int size, std::uint8_t* points,
                                                      int* set) {
  *set = 0;
  const std::string name = "/tmp/quintgr-check.ini";
  {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes), std::max(size, 0));
    if (!out) return nullptr;
  }
  const quintgr::PointsTable inForce = quintgr::ScoreTable;
  // Read over the built-in points, as a run reads quintgr.ini, and over a
  // table that differs from them everywhere: a hand the file sets comes out
  // the same from both.
  quintgr::ScoreTable = quintgr::kBuiltInScoreTable;
  const quintgr::ScoreTableLoad noted = quintgr::LoadScoreTable(name);
  const quintgr::PointsTable read = quintgr::ScoreTable;
  for (std::size_t i = 0; i < quintgr::ScoreTable.size(); ++i) {
    quintgr::ScoreTable[i] = static_cast<std::uint8_t>(quintgr::kBuiltInScoreTable[i] + 1);
  }
  quintgr::LoadScoreTable(name);
  const quintgr::PointsTable other = quintgr::ScoreTable;
  quintgr::ScoreTable = inForce;
  std::remove(name.c_str());
  for (std::size_t i = 0; i < 9; ++i) {
    if (read[i] == other[i]) *set |= 1 << i;
    points[i] = read[i];
  }
  if (noted.loneLineFeed) *set |= 1 << 9;
  std::string notes;
  for (const auto& note : noted.notes) {
    notes += std::to_string(note.line) + "\t" + platform::Cp437ToUtf8(note.text) + "\n";
  }
  char* text = static_cast<char*>(std::malloc(notes.size() + 1));
  if (text != nullptr) std::memcpy(text, notes.c_str(), notes.size() + 1);
  return text;
}

int main() {
  // Emscripten starts with a file creation mask of 0777, which would give
  // new files no permissions at all; a desktop's usual mask instead.
  ::umask(022);
  platform::web::PrepareFiles("/scores", "cards.tpg\nquintgr.ini\n", "/game");
  if (::chdir("/game") != 0) platform::web::ConsoleMessage("quintgr: no folder for the game's files");
  quintgr::HighScoreFileName = "/scores/quintgr.hi";
  quintgr::Settings settings;
  // The run ends at once (by Halt: after the files' asynchronous loading a
  // return from main would not end it).
  if (!SettingsFromAddress(settings)) Halt(0);
  settings.history = kHistoryFile;
  std::string error;
  if (!quintgr::FindReplay(settings, error)) {
    NoSuchReplay(settings, error);
    Halt(0);
  }
  quintgr::GameRecorded = OfferChallenges;
  ShowStats();
  SetCommandLine({"cards.tpg", "quintgr.ini"});
  platform::TheMachine().mouse.installed = !settings.noMouse;
  platform::SetBackend(platform::MakeWebBackend({settings.mute, settings.clock}));
  quintgr::RunProgram(settings);
}

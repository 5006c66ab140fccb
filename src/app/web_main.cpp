// SPDX-License-Identifier: MIT
// Program entry of the browser build: the options come from the page's
// address (?no-mouse, ?mute, ?clock=YYYY-MM-DDTHH:MM:SS, ?computer[=LEVEL],
// ?deal=N: the options table's address options, checked as on the command
// line; anything else is ignored with a message in the browser's console).
// The deck and the points file are fetched from beside the page into /game,
// the current folder, so that the game names them as the player knows them;
// the high-score file lives in /scores, which the browser keeps between
// visits.
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/startup.h"
#include "backends/web/web_backend.h"
#include "backends/web/web_page.h"
#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "scores/high_scores.h"

namespace {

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
    if (!quintgr::ParseOptions(2, argv, settings, error)) {
      platform::web::ConsoleMessage("quintgr: ignoring \"" + line + "\" in the address: " + error);
    }
  }
  return settings;
}

}  // namespace

int main() {
  // Emscripten starts with a file creation mask of 0777, which would give
  // new files no permissions at all; a desktop's usual mask instead.
  ::umask(022);
  platform::web::PrepareFiles("/scores", "cards.tpg\nquintgr.ini\n", "/game");
  if (::chdir("/game") != 0) platform::web::ConsoleMessage("quintgr: no folder for the game's files");
  quintgr::HighScoreFileName = "/scores/quintgr.hi";
  const quintgr::Settings settings = SettingsFromAddress();
  SetCommandLine({"cards.tpg", "quintgr.ini"});
  platform::TheMachine().mouse.installed = !settings.noMouse;
  platform::SetBackend(platform::MakeWebBackend({settings.mute, settings.clock}));
  quintgr::RunProgram(settings);
}

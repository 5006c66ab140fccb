// Program entry of the browser build: the options come from the page's
// address (?no-mouse, ?mute, ?clock=YYYY-MM-DDTHH:MM:SS, ?computer[=LEVEL],
// ?deal=N, checked as on the command line; anything else is ignored with a
// message in the browser's console). The deck and the points file are
// fetched from beside the page into /game, the current folder, so that the
// game names them as the player knows them; the high-score file lives in
// /scores, which the browser keeps between visits.
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/computer_turn.h"
#include "app/game_loop.h"
#include "app/options.h"
#include "app/startup.h"
#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/web_backend.h"
#include "platform/web_page.h"
#include "scores/high_scores.h"
#include "screens/text_screens.h"

namespace {

constexpr const char* kAddressOptions[] = {"no-mouse", "mute", "clock", "computer", "deal"};

quintgr::Options OptionsFromAddress() {
  quintgr::Options options;
  std::istringstream lines(platform::web::AddressOptions());
  std::string line;
  while (std::getline(lines, line)) {
    const std::string name = line.substr(0, line.find('='));
    bool known = false;
    for (const char* k : kAddressOptions) known = known || name == k;
    if (!known) {
      platform::web::ConsoleMessage("quintgr: ignoring the unknown option \"" + line + "\" in the address");
      continue;
    }
    std::string arg = "--" + line;
    std::string program = "quintgr";
    char* argv[] = {program.data(), arg.data(), nullptr};
    std::string error;
    if (!quintgr::ParseOptions(2, argv, options, error)) {
      platform::web::ConsoleMessage("quintgr: ignoring \"" + line + "\" in the address: " + error);
    }
  }
  return options;
}

}  // namespace

int main() {
  // Emscripten starts with a file creation mask of 0777, which would give
  // new files no permissions at all; a desktop's usual mask instead.
  ::umask(022);
  platform::web::PrepareFiles("/scores", "cards.tpg\nquintgr.ini\n", "/game");
  if (::chdir("/game") != 0) platform::web::ConsoleMessage("quintgr: no folder for the game's files");
  quintgr::HighScoreFileName = "/scores/quintgr.hi";
  const quintgr::Options options = OptionsFromAddress();
  SetCommandLine({"cards.tpg", "quintgr.ini"});
  quintgr::ComputerOpponent = options.computer.has_value();
  if (options.computer) quintgr::ComputerLevel = *options.computer;
  quintgr::DealNumber = options.deal;
  platform::TheMachine().mouse.installed = !options.noMouse;
  platform::SetBackend(platform::MakeWebBackend({options.mute, options.clock}));
  quintgr::RunProgram();
}

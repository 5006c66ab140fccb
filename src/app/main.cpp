// SPDX-License-Identifier: MIT
// Program entry: reads the command line, asks for the backend (the window, or
// the headless script player), installs it and hands over to the game's
// start-up.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/coach.h"
#include "app/options.h"
#include "app/startup.h"
#include "backends/backend_factory.h"
#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/warnings.h"
#include "scores/history_file.h"

namespace {

[[noreturn]] void BadCommandLine(const std::string& message, bool withUsage) {
  if (withUsage) {
    std::cerr << quintgr::RefusedText(message);
  } else {
    std::cerr << "quintgr: " << message << "\n";
  }
  std::cerr.flush();
  platform::NoteFatal(message);
  Halt(2);
}

// A player who started the game from a menu has no terminal: the message
// that ends the program, and the warnings of the run, are also shown in a
// box of the window system, once, after our window has closed. So with
// --from-menu, and whenever standard error is no terminal but there is a
// display; never headless, nor with QUINTGR_NO_MESSAGE_BOX set (tests).
bool MessageBoxesWanted(const quintgr::Settings& settings) {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  if (settings.headless || set("QUINTGR_NO_MESSAGE_BOX")) return false;
  return settings.fromMenu || (!::isatty(STDERR_FILENO) && (set("DISPLAY") || set("WAYLAND_DISPLAY")));
}

void (*NextExitProc)() = nullptr;

void ShowMessagesInABox() {
  ExitProc = NextExitProc;
  const std::string fatal = platform::TakeFatal();
  std::size_t given = 0;
  const std::vector<std::string> warnings = platform::TakeWarnings(&given);
  if (fatal.empty() && warnings.empty()) return;
  constexpr std::size_t kShown = 12;
  std::string text = fatal.empty() ? "" : fatal + (warnings.empty() ? "" : "\n\n");
  for (std::size_t i = 0; i < warnings.size() && i < kShown; ++i) text += (i ? "\n" : "") + warnings[i];
  if (given > kShown) text += "\n(and " + std::to_string(given - kShown) + " more)";
  platform::SetBackend(nullptr);  // our window closes first
  platform::ShowMessageBox(fatal.empty() ? platform::BoxKind::Warning : platform::BoxKind::Error, "Quintagridell",
                           text);
}

// A whole number from low to high in the environment variable name;
// fallback when it is not set, or (with a warning) not such a number.
int NumberFromEnvironment(const char* name, long low, long high, int fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < low || value > high) {
    std::cerr << "quintgr: " << name << "=\"" << text << "\" ignored (a whole number from " << low << " to " << high
              << ")\n";
    return fallback;
  }
  return static_cast<int>(value);
}

}  // namespace

int main(int argc, char** argv) {
  quintgr::Settings settings;
  std::string error;
  if (!quintgr::ParseOptions(argc, argv, settings, error)) BadCommandLine(error, true);
  // The transcript opens first, so that every end of the process is in it.
  if (!settings.log.empty()) {
    if (std::FILE* probe = std::fopen(settings.log.c_str(), "w")) {
      std::fclose(probe);
    } else {
      BadCommandLine("cannot write log file \"" + settings.log + "\"", false);
    }
    platform::OpenTranscript(settings.log);
  }
  if (settings.help) {
    std::cout << quintgr::UsageText() << std::flush;
    Halt(0);
  }
  if (settings.version) {
    std::cout << "quintgr " QUINTGR_VERSION "\n" << std::flush;
    Halt(0);
  }

  // QUINTGR_AI_WORK=PERCENT: the computer does that share of its level's
  // work, so that tests of whole games stay quick. QUINTGR_AI_THREADS=N:
  // its work is spread over N cores instead of the machine's (at most 8);
  // its choices do not change.
  settings.computerWorkPercent = NumberFromEnvironment("QUINTGR_AI_WORK", 1, 100, 100);
  settings.computerThreads = NumberFromEnvironment("QUINTGR_AI_THREADS", 1, 64, 0);
  if (settings.games) {
    std::vector<quintgr::GameRecord> games;
    if (!quintgr::ReadHistory(quintgr::HistoryPlaceOf(settings).file, games, error)) BadCommandLine(error, false);
    if (games.empty()) std::cerr << "quintgr: no games in the history yet\n" << std::flush;
    quintgr::PrintGames(games, *settings.games);
    Halt(0);
  }
  if (settings.reviewNumber > 0 || settings.reviewCode) {
    if (!quintgr::PrintReview(settings, error)) BadCommandLine(error, false);
    Halt(0);
  }
  if (settings.stats) {
    if (!quintgr::PrintStats(settings, error)) BadCommandLine(error, false);
    Halt(0);
  }
  if (MessageBoxesWanted(settings)) {
    NextExitProc = ExitProc;
    ExitProc = ShowMessagesInABox;
  }
  if (!quintgr::FindReplay(settings, error)) BadCommandLine(error, false);

  platform::BackendChoice choice;
  choice.headless = settings.headless;
  choice.script = settings.script;
  choice.clock = settings.clock;
  choice.dumpDir = settings.dump;
  choice.scale = settings.scale;
  choice.fullscreen = settings.fullscreen;
  choice.mute = settings.mute;
  std::unique_ptr<platform::Backend> backend = platform::MakeBackend(choice, error);
  if (!backend) {
    std::cerr << error << "\n" << std::flush;
    Halt(2);
  }


  SetCommandLine(settings.positional);
  platform::TheMachine().mouse.installed = !settings.noMouse;
  platform::SetBackend(std::move(backend));
  quintgr::RunProgram(settings);
}

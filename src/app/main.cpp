// SPDX-License-Identifier: MIT
// Program entry: reads the command line, installs the backend (the window, or
// the headless script player) and hands over to the game's start-up.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/startup.h"
#include "backends/headless/headless.h"
#include "backends/headless/script.h"
#include "backends/null/null_backend.h"
#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/machine.h"
#include "scores/history_file.h"
#ifdef QUINTGR_HAVE_SDL
#include "backends/sdl/sdl_backend.h"
#endif

namespace {

// A script is read no further than this, whatever it is.
constexpr std::size_t kScriptCap = 64u * 1024 * 1024;

// The whole file; false when it cannot be read (missing, a folder, no
// permission) or is larger than the cap.
bool ReadWholeFile(const std::string& path, std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[4096];
  std::size_t n = 0;
  while (text.size() <= kScriptCap && (n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  const bool ok = !std::ferror(f) && text.size() <= kScriptCap;
  std::fclose(f);
  return ok;
}

[[noreturn]] void BadCommandLine(const std::string& message, bool withUsage) {
  std::cerr << "quintgr: " << message << "\n";
  if (withUsage) std::cerr << quintgr::UsageText();
  std::cerr.flush();
  Halt(2);
}

// QUINTGR_AI_WORK=PERCENT (1..100): the computer does that share of its
// level's work, so that tests of whole games stay quick.
int WorkPercentFromEnvironment() {
  const char* text = std::getenv("QUINTGR_AI_WORK");
  if (!text || !*text) return 100;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < 1 || value > 100) {
    std::cerr << "quintgr: QUINTGR_AI_WORK=\"" << text << "\" ignored (a whole number from 1 to 100)\n";
    return 100;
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

  quintgr::SetUpHistory(settings);
  if (settings.games) {
    std::vector<quintgr::GameRecord> games;
    if (!quintgr::ReadHistory(quintgr::HistoryFileName, games, error)) BadCommandLine(error, false);
    if (games.empty()) std::cerr << "quintgr: no games in the history yet\n" << std::flush;
    quintgr::PrintGames(games, *settings.games);
    Halt(0);
  }
  if (!quintgr::FindReplay(settings, error)) BadCommandLine(error, false);

  std::unique_ptr<platform::Backend> backend;
  if (settings.headless) {
    platform::HeadlessConfig config;
    if (!settings.script.empty()) {
      std::string text;
      if (!ReadWholeFile(settings.script, text)) {
        BadCommandLine("cannot read script file \"" + settings.script + "\" (missing, unreadable or over 64 MB)", false);
      }
      if (!platform::ParseScript(text, config.events, error)) {
        std::cerr << error << "\n" << std::flush;
        Halt(2);
      }
    }
    config.start = settings.clock ? *settings.clock : platform::LocalDateTime();
    config.dumpDir = settings.dump;
    backend = platform::MakeHeadlessBackend(std::move(config));
  } else {
#ifdef QUINTGR_HAVE_SDL
    backend = platform::MakeSdlBackend({settings.scale, settings.fullscreen, settings.mute});
#else
    std::cerr << "quintgr: built without a window; use --headless\n" << std::flush;
    backend = platform::MakeNullBackend();
#endif
  }

  if (settings.computer) settings.computerWorkPercent = WorkPercentFromEnvironment();

  SetCommandLine(settings.positional);
  platform::TheMachine().mouse.installed = !settings.noMouse;
  platform::SetBackend(std::move(backend));
  quintgr::RunProgram(settings);
}

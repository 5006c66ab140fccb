// Program entry: reads the command line, installs the backend (the window, or
// the headless script player) and hands over to the game's start-up.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/computer_turn.h"
#include "app/game_history.h"
#include "app/game_loop.h"
#include "app/game_setup.h"
#include "app/options.h"
#include "app/startup.h"
#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/headless.h"
#include "platform/machine.h"
#include "platform/script.h"
#include "screens/text_screens.h"
#ifdef QUINTGR_HAVE_SDL
#include "platform/sdl_backend.h"
#endif

namespace {

#ifndef QUINTGR_HAVE_SDL
// For a build without a window: no picture can be shown, so the graphics
// layer reports its failure. Until then keys come from standard input. Once
// standard input has ended, a read that must wait, or 5 s of polling, ends
// the run with code 1 instead of waiting for ever.
class NoDisplayBackend final : public platform::Backend {
 public:
  bool OpenDisplay(platform::Machine&) override { return false; }

  void Input(platform::Machine& m, platform::Request why) override {
    const bool read = why == platform::Request::KeyRead || why == platform::Request::LineInput;
    if (!m.keys.empty()) return;
    if (!ended_) {
      pollfd p{STDIN_FILENO, POLLIN, 0};
      if (::poll(&p, 1, read ? -1 : 10) > 0) {
        unsigned char c = 0;
        if (::read(STDIN_FILENO, &c, 1) == 1) {
          m.keys.push_back(c == '\n' ? 13 : c);
          return;
        }
        ended_ = true;
        endedAt_ = NowMs();
      }
      if (!ended_) return;
    }
    if (read || NowMs() - endedAt_ >= 5000) {
      std::fputs("quintgr: standard input has ended\n", stderr);
      Halt(1);
    }
    Sleep(m, 10);
  }

  void Sleep(platform::Machine&, int ms) override {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }

  std::int64_t NowMs() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now() - start_).count();
  }

  platform::DateTime Now() override { return platform::LocalDateTime(); }
  void Tone(int) override {}
  void Bell() override {}

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  bool ended_ = false;
  std::int64_t endedAt_ = 0;
};
#endif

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
  quintgr::Options options;
  std::string error;
  if (!quintgr::ParseOptions(argc, argv, options, error)) BadCommandLine(error, true);
  // The transcript opens first, so that every end of the process is in it.
  if (!options.log.empty()) {
    if (std::FILE* probe = std::fopen(options.log.c_str(), "w")) {
      std::fclose(probe);
    } else {
      BadCommandLine("cannot write log file \"" + options.log + "\"", false);
    }
    platform::OpenTranscript(options.log);
  }
  if (options.help) {
    std::cout << quintgr::UsageText() << std::flush;
    Halt(0);
  }
  if (options.version) {
    std::cout << "quintgr " QUINTGR_VERSION "\n" << std::flush;
    Halt(0);
  }

  quintgr::SetUpHistory(options);
  if (options.games) {
    std::vector<quintgr::GameRecord> games;
    if (!quintgr::ReadHistory(quintgr::HistoryFileName, games, error)) BadCommandLine(error, false);
    if (games.empty()) std::cerr << "quintgr: no games in the history yet\n" << std::flush;
    quintgr::PrintGames(games, *options.games);
    Halt(0);
  }
  if (!quintgr::SetUpPlayers(options, error)) BadCommandLine(error, false);

  std::unique_ptr<platform::Backend> backend;
  if (options.headless) {
    platform::HeadlessConfig config;
    if (!options.script.empty()) {
      std::string text;
      if (!ReadWholeFile(options.script, text)) {
        BadCommandLine("cannot read script file \"" + options.script + "\" (missing, unreadable or over 64 MB)", false);
      }
      if (!platform::ParseScript(text, config.events, error)) {
        std::cerr << error << "\n" << std::flush;
        Halt(2);
      }
    }
    config.start = options.clock ? *options.clock : platform::LocalDateTime();
    config.dumpDir = options.dump;
    backend = platform::MakeHeadlessBackend(std::move(config));
  } else {
#ifdef QUINTGR_HAVE_SDL
    backend = platform::MakeSdlBackend({options.scale, options.fullscreen, options.mute});
#else
    std::cerr << "quintgr: built without a window; use --headless\n" << std::flush;
    backend = std::make_unique<NoDisplayBackend>();
#endif
  }

  quintgr::ComputerWorkPercent = options.computer ? WorkPercentFromEnvironment() : 100;
  quintgr::ComputerThinksAside = !options.headless;
  quintgr::DealNumber = options.deal;
  quintgr::DealOfToday = options.dealToday;

  SetCommandLine(options.positional);
  platform::TheMachine().mouse.installed = !options.noMouse;
  platform::SetBackend(std::move(backend));
  quintgr::RunProgram();
}

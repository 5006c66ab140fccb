// The command line: leading "--" options, then the positional file names.
#include "app/options.h"

#include <charconv>
#include <string_view>

#include "app/file_places.h"
#include "game/game_code.h"

namespace quintgr {

namespace {

bool ParseNumber(std::string_view text, int& value) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// YYYY-MM-DDTHH:MM:SS, each field exactly its width of digits.
bool ParseClock(std::string_view text, platform::DateTime& t) {
  const std::optional<RecordTime> r = ParseRecordTime(text);
  if (!r) return false;
  t = platform::DateTime{};
  t.year = r->year;
  t.month = r->month;
  t.day = r->day;
  t.hour = r->hour;
  t.minute = r->minute;
  t.second = r->second;
  t.hundredths = 0;
  return true;
}

// Where the files are found, with this program's installed data folder.
std::string FilesHelp() {
  const std::string installed = InstalledDataFolder();
  return "\n"
         "Files: when the current folder holds a cards.tpg, or CARDFILE is given, the\n"
         "game reads CARDFILE and SCOREFILE and keeps its high scores in quintgr.hi, all\n"
         "in the current folder. An installed game started anywhere else reads\n"
         "cards.tpg and quintgr.ini from the user's data folder ($XDG_DATA_HOME/quintgr,\n"
         "by default ~/.local/share/quintgr) when they are there, else from the\n"
         "installed data folder\n"
         "  " +
         (installed.empty() ? std::string("PREFIX/share/quintgr (this program is not installed)") : installed) +
         "\n"
         "and keeps the high scores in quintgr.hi in the user's data folder; it writes\n"
         "nothing to the current folder. The game history quintgr.games is kept in the\n"
         "user's data folder in both cases.\n";
}

}  // namespace

bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
  int i = 1;
  for (; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (arg.substr(0, 2) != "--") break;
    std::string_view name = arg.substr(2);
    std::string_view value;
    bool hasValue = false;
    if (std::size_t eq = name.find('='); eq != std::string_view::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      hasValue = true;
    }
    const std::string option = "--" + std::string(name);

    bool* flag = name == "help"         ? &options.help
                 : name == "version"    ? &options.version
                 : name == "no-mouse"   ? &options.noMouse
                 : name == "mute"       ? &options.mute
                 : name == "fullscreen" ? &options.fullscreen
                 : name == "headless"   ? &options.headless
                 : name == "no-history" ? &options.noHistory
                                        : nullptr;
    if (flag) {
      if (hasValue) {
        error = "option " + option + " takes no value";
        return false;
      }
      *flag = true;
      continue;
    }

    if (name == "computer") {
      if (!hasValue) {
        options.computer = ai::Level::Normal;
      } else if (value == "easy") {
        options.computer = ai::Level::Easy;
      } else if (value == "normal") {
        options.computer = ai::Level::Normal;
      } else if (value == "hard") {
        options.computer = ai::Level::Hard;
      } else {
        error = "bad value for --computer: \"" + std::string(value) + "\" (easy, normal or hard)";
        return false;
      }
      continue;
    }

    if (name == "games") {
      int n = 10;
      if (hasValue && (!ParseNumber(value, n) || n < 1)) {
        error = "bad value for --games: \"" + std::string(value) + "\" (a whole number from 1)";
        return false;
      }
      options.games = n;
      continue;
    }

    const bool valued = name == "scale" || name == "deal" || name == "script" || name == "clock" || name == "dump" ||
                        name == "log" || name == "history" || name == "against" || name == "replay";
    if (!valued) {
      error = "unknown option " + std::string(arg);
      return false;
    }
    if (!hasValue || value.empty()) {
      static const char* const kForms[][2] = {
          {"scale", "N"},      {"script", "FILE"},  {"clock", "YYYY-MM-DDTHH:MM:SS"},
          {"dump", "DIR"},     {"log", "FILE"},     {"deal", "N"},
          {"history", "FILE"}, {"against", "CODE"}, {"replay", "CODE"}};
      std::string form;
      for (const auto& f : kForms) {
        if (name == f[0]) form = f[1];
      }
      error = "option " + option + " needs a value: " + option + "=" + form;
      return false;
    }
    if (name == "scale") {
      int n = 0;
      if (!ParseNumber(value, n) || n < 1 || n > 16) {
        error = "bad value for --scale: \"" + std::string(value) + "\" (a whole number from 1 to 16)";
        return false;
      }
      options.scale = n;
    } else if (name == "deal") {
      int n = 0;
      if (value == "today") {
        options.dealToday = true;
      } else if (!ParseNumber(value, n) || n < 1) {
        error = "bad value for --deal: \"" + std::string(value) + "\" (a whole number from 1 to 2147483647, or today)";
        return false;
      } else {
        options.deal = n;
      }
    } else if (name == "against" || name == "replay") {
      int n = 0;
      PlayerGame game;
      std::string why;
      if (name == "replay" && ParseNumber(value, n)) {
        if (n < 1) {
          error = "bad value for --replay: \"" + std::string(value) + "\" (1 is the last game played)";
          return false;
        }
        options.replayNumber = n;
      } else if (!DecodeGameCode(value, game, why)) {
        error = "bad value for --" + std::string(name) + ": " + why;
        return false;
      } else {
        (name == "against" ? options.against : options.replayCode) = game;
      }
    } else if (name == "history") {
      options.history = value;
    } else if (name == "clock") {
      platform::DateTime t;
      if (!ParseClock(value, t)) {
        error = "bad value for --clock: \"" + std::string(value) + "\" (a valid date and time YYYY-MM-DDTHH:MM:SS)";
        return false;
      }
      options.clock = t;
    } else if (name == "script") {
      options.script = value;
    } else if (name == "dump") {
      options.dump = value;
    } else {
      options.log = value;
    }
  }
  for (; i < argc; ++i) options.positional.emplace_back(argv[i]);
  // "--games N" as well as "--games=N".
  if (options.games && !options.positional.empty()) {
    int n = 0;
    if (ParseNumber(options.positional.front(), n) && n >= 1) options.games = n;
  }
  const bool replay = options.replayCode || options.replayNumber > 0;
  const bool deal = options.deal > 0 || options.dealToday;
  const char* clash = replay && options.against                       ? "--replay and --against"
                      : replay && options.computer                    ? "--replay and --computer"
                      : replay && deal                                ? "--replay and --deal"
                      : options.against && options.computer           ? "--against and --computer"
                      : options.against && deal                       ? "--against and --deal"
                      : !options.history.empty() && options.noHistory ? "--history and --no-history"
                                                                      : nullptr;
  if (clash) {
    error = std::string(clash) + " cannot be used together";
    return false;
  }
  return true;
}

std::string UsageText() {
  return "usage: quintgr [OPTION]... [CARDFILE [SCOREFILE]]\n"
         "Two players fill a 5x5 grid each with the same 25 cards; rows and columns score as poker hands.\n"
         "CARDFILE defaults to cards.tpg, SCOREFILE to quintgr.ini.\n"
         "\n"
         "  --help          show this text and exit\n"
         "  --version       show the version and exit\n"
         "  --no-mouse      play as if no mouse driver were installed (keyboard cursor)\n"
         "  --mute          play no sound\n"
         "  --fullscreen    start the window in full-screen mode\n"
         "  --scale=N       window size N times 640x480 (1 to 16, default 2)\n"
         "  --headless      no window and no sound: input from --script, virtual time\n"
         "  --script=FILE   input events for --headless\n"
         "  --clock=YYYY-MM-DDTHH:MM:SS\n"
         "                  virtual date and time at start for --headless (default: now)\n"
         "  --dump=DIR      folder for the screen files of shot events (default: .)\n"
         "  --log=FILE      write the platform transcript to FILE\n"
         "  --computer[=LEVEL]\n"
         "                  player 2 is the computer; LEVEL easy, normal (default) or hard\n"
         "  --deal=N        play deal N (1 to 2147483647), the same 25 cards on any machine;\n"
         "                  the next game plays deal N+1. --deal=today: the date's deal,\n"
         "                  numbered YYYYMMDD\n"
         "  --games[=N]     print the last N games of the history (default 10) and exit:\n"
         "                  number, date, each player's name and total, each player's code\n"
         "  --against=CODE  play the game of a code: you are player 1 with its cards,\n"
         "                  player 2 places them as the recorded player did\n"
         "  --replay=CODE   play a recorded game back, a card a second (a key or click\n"
         "  --replay=N      goes faster); N: the Nth last game of the history, 1 the last\n"
         "  --history=FILE  keep the game history in FILE (default: quintgr.games in the\n"
         "                  user's data folder)\n"
         "  --no-history    keep no game history\n"
         "\n"
         "Script lines: key NAME, type TEXT, move X Y, down BUTTON, up BUTTON,\n"
         "click X Y [BUTTON], wait MS, shot NAME; blank lines and lines starting with # are skipped.\n"
         "A key NAME is one character or Enter Esc Space Backspace Tab Up Down Left Right\n"
         "Home End PgUp PgDn Ins Del F1..F10; a BUTTON is left, right or both.\n"
         "\n"
         "Exit codes: 0 end of the game, 1 no graphics, 2 bad command line or script,\n"
         "3 the script ran out while the game waited for input.\n" +
         FilesHelp();
}

}  // namespace quintgr

// The command line: leading "--" options, then the positional file names.
#include "app/options.h"

#include <charconv>
#include <string_view>

#include "app/file_places.h"

namespace quintgr {

namespace {

bool ParseNumber(std::string_view text, int& value) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// YYYY-MM-DDTHH:MM:SS, each field exactly its width of digits.
bool ParseClock(std::string_view text, platform::DateTime& t) {
  static constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd";
  if (text.size() != kShape.size()) return false;
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    bool digit = text[i] >= '0' && text[i] <= '9';
    if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return false;
  }
  const auto field = [&](std::size_t at, std::size_t len) {
    int v = 0;
    for (std::size_t i = at; i < at + len; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  t = platform::DateTime{};
  t.year = field(0, 4);
  t.month = field(5, 2);
  t.day = field(8, 2);
  t.hour = field(11, 2);
  t.minute = field(14, 2);
  t.second = field(17, 2);
  t.hundredths = 0;
  if (t.month < 1 || t.month > 12) return false;
  if (t.day < 1 || t.day > DaysInMonth(t.year, t.month)) return false;
  return t.hour <= 23 && t.minute <= 59 && t.second <= 59;
}

// Where the files are found, with this program's installed data folder.
std::string FilesHelp() {
  const std::string installed = InstalledDataFolder();
  return "\n"
         "Files: when the current folder holds both a cards.tpg and a quintgr.ini, or\n"
         "CARDFILE is given, the game reads CARDFILE and SCOREFILE and keeps its high\n"
         "scores in quintgr.hi, all in the current folder; an installed game given\n"
         "CARDFILE alone, in a folder without a quintgr.ini, reads quintgr.ini from the\n"
         "places below. An installed game started anywhere else reads\n"
         "cards.tpg and quintgr.ini from the user's data folder ($XDG_DATA_HOME/quintgr,\n"
         "by default ~/.local/share/quintgr) when they are there, else from the\n"
         "installed data folder\n"
         "  " +
         (installed.empty() ? std::string("PREFIX/share/quintgr (this program is not installed)") : installed) +
         "\n"
         "and keeps the high scores in quintgr.hi in the user's data folder; it writes\n"
         "nothing to the current folder.\n";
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

    const bool valued =
        name == "scale" || name == "deal" || name == "script" || name == "clock" || name == "dump" || name == "log";
    if (!valued) {
      error = "unknown option " + std::string(arg);
      return false;
    }
    if (!hasValue || value.empty()) {
      static const char* const kForms[][2] = {{"scale", "N"},  {"script", "FILE"}, {"clock", "YYYY-MM-DDTHH:MM:SS"},
                                              {"dump", "DIR"}, {"log", "FILE"},    {"deal", "N"}};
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
      if (!ParseNumber(value, n) || n < 1) {
        error = "bad value for --deal: \"" + std::string(value) + "\" (a whole number from 1 to 2147483647)";
        return false;
      }
      options.deal = n;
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
         "                  the next game plays deal N+1\n"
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

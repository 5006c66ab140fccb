// SPDX-License-Identifier: MIT
// The command line: leading "--" options, then the positional file names.
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>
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
         "nothing to the current folder. The game history quintgr.games is kept in the\n"
         "user's data folder in both cases.\n";
}

// How an option takes its value: none, an optional one, or a required one.
enum class Form { Flag, MaybeValue, Value };

// Puts an option's value (empty for a flag or an option given bare) into the
// settings; false with the reason in error.
using Apply = bool (*)(std::string_view value, Settings& settings, std::string& error);

struct OptionRow {
  std::string_view name;
  Form form;
  std::string_view value;  // what the usage shows after "=" ("N", "FILE", ...)
  std::string_view help;   // lines after the first indented by the usage
  bool inAddress;          // the browser page takes it from its address too
  Apply apply;
  std::string_view bare = "";  // the value of an optional-value option given bare
};

bool BadValue(std::string& error, std::string_view name, std::string_view value, std::string_view wanted) {
  error = "bad value for --" + std::string(name) + ": \"" + std::string(value) + "\" (" + std::string(wanted) + ")";
  return false;
}

// A value of --replay that is meant as a game number: it begins with a
// digit or a minus sign and is shorter than any code (36 characters at
// least), so "1x" or "-1" is told as a bad number, not as a mistyped code.
bool LooksLikeNumber(std::string_view v) {
  constexpr std::size_t kShortestCode = 36;
  return !v.empty() && v.size() < kShortestCode && (v.front() == '-' || (v.front() >= '0' && v.front() <= '9'));
}

// The game of a code given to --name; false with the reason why it is none.
bool GameOfCode(std::string_view name, std::string_view code, std::optional<PlayerGame>& game, std::string& error) {
  // A code pasted from a message or a page often brings a space or a line
  // end with it; no code holds white space.
  constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
  code.remove_prefix(std::min(code.size(), code.find_first_not_of(kWhiteSpace)));
  code.remove_suffix(code.size() - (code.find_last_not_of(kWhiteSpace) + 1));
  PlayerGame decoded;
  std::string why;
  if (!DecodeGameCode(code, decoded, why)) {
    error = "bad value for --" + std::string(name) + ": " + why;
    return false;
  }
  game = decoded;
  return true;
}

// A game of the history by its number (1 the last) or a code's game.
bool GameNumberOrCode(std::string_view name, std::string_view v, int& number, std::optional<PlayerGame>& code,
                      std::string& error) {
  if (!LooksLikeNumber(v)) return GameOfCode(name, v, code, error);
  int n = 0;
  if (v.find_first_not_of("0123456789") == std::string_view::npos) {
    // Digits beyond an int: surely beyond the history, which says how many it holds.
    number = ParseNumber(v, n) ? n : std::numeric_limits<int>::max();
    if (number >= 1) return true;
  }
  return BadValue(error, name, v, "a game number from 1, the last game played, or a game code");
}

// The options, in the order the usage text lists them.
constexpr OptionRow kOptions[] = {
    {"help", Form::Flag, "", "show this text and exit", false,
     [](std::string_view, Settings& s, std::string&) { return s.help = true; }},
    {"version", Form::Flag, "", "show the version and exit", false,
     [](std::string_view, Settings& s, std::string&) { return s.version = true; }},
    {"no-mouse", Form::Flag, "", "play as if no mouse driver were installed (keyboard cursor)", true,
     [](std::string_view, Settings& s, std::string&) { return s.noMouse = true; }},
    {"mute", Form::Flag, "", "play no sound", true,
     [](std::string_view, Settings& s, std::string&) { return s.mute = true; }},
    {"fullscreen", Form::Flag, "", "start the window in full-screen mode", false,
     [](std::string_view, Settings& s, std::string&) { return s.fullscreen = true; }},
    {"scale", Form::Value, "N", "window size N times 640x480 (1 to 16, default 2)", false,
     [](std::string_view v, Settings& s, std::string& error) {
       int n = 0;
       if (!ParseNumber(v, n) || n < 1 || n > 16) return BadValue(error, "scale", v, "a whole number from 1 to 16");
       s.scale = n;
       return true;
     }},
    {"from-menu", Form::Flag, "",
     "started from the desktop menu: errors and warnings are shown\nin a message box too (as when there is no terminal)", false,
     [](std::string_view, Settings& s, std::string&) { return s.fromMenu = true; }},
    {"headless", Form::Flag, "", "no window and no sound: input from --script, virtual time", false,
     [](std::string_view, Settings& s, std::string&) { return s.headless = true; }},
    {"script", Form::Value, "FILE", "input events for --headless", false,
     [](std::string_view v, Settings& s, std::string&) {
       s.script = v;
       return true;
     }},
    {"clock", Form::Value, "YYYY-MM-DDTHH:MM:SS", "virtual date and time at start for --headless (default: now)", true,
     [](std::string_view v, Settings& s, std::string& error) {
       platform::DateTime t;
       if (!ParseClock(v, t)) return BadValue(error, "clock", v, "a valid date and time YYYY-MM-DDTHH:MM:SS");
       s.clock = t;
       return true;
     }},
    {"dump", Form::Value, "DIR", "folder for the screen files of shot events (default: .)", false,
     [](std::string_view v, Settings& s, std::string&) {
       s.dump = v;
       return true;
     }},
    {"log", Form::Value, "FILE", "write the platform transcript to FILE", false,
     [](std::string_view v, Settings& s, std::string&) {
       s.log = v;
       return true;
     }},
    {"computer", Form::MaybeValue, "LEVEL", "player 2 is the computer; LEVEL easy (relaxed),\nnormal (default: good, beatable) or hard (its strongest)", true,
     [](std::string_view v, Settings& s, std::string& error) {
       if (v == "normal") {
         s.computer = ai::Level::Normal;
       } else if (v == "easy") {
         s.computer = ai::Level::Easy;
       } else if (v == "hard") {
         s.computer = ai::Level::Hard;
       } else {
         return BadValue(error, "computer", v, "easy, normal or hard");
       }
       return true;
     },
     "normal"},
    {"deal", Form::Value, "N",
     "play deal N (1 to 2147483647), the same 25 cards on any\n"
     "machine; the next game plays deal N+1; --deal=today: the\ndate's deal, numbered YYYYMMDD",
     true,
     [](std::string_view v, Settings& s, std::string& error) {
       int n = 0;
       if (v == "today") {
         s.dealToday = true;
         return true;
       }
       if (!ParseNumber(v, n) || n < 1) {
         return BadValue(error, "deal", v, "a whole number from 1 to 2147483647, or today");
       }
       s.deal = n;
       return true;
     }},
    {"games", Form::MaybeValue, "N",
     "print the last N games of the history (default 10) and\n"
     "exit: number, date, each player's name, total and code,\nthe deal",
     false,
     [](std::string_view v, Settings& s, std::string& error) {
       int n = 0;
       if (!ParseNumber(v, n) || n < 1) return BadValue(error, "games", v, "a whole number from 1");
       s.games = n;
       return true;
     },
     "10"},
    {"against", Form::Value, "CODE",
     "play the game of a code: you are player 1 with its cards,\n"
     "player 2 places them as the recorded player did",
     true,
     [](std::string_view v, Settings& s, std::string& error) { return GameOfCode("against", v, s.against, error); }},
    {"replay", Form::Value, "CODE",
     "play a recorded game back, a card a second (a key or a\n"
     "click goes faster); --replay=N: the Nth last game of the\nhistory, 1 the last",
     true,
     [](std::string_view v, Settings& s, std::string& error) {
       return GameNumberOrCode("replay", v, s.replayNumber, s.replayCode, error);
     }},
    {"review", Form::Value, "CODE",
     "print a review of a code's game, card by card: the hard\n"
     "computer's cell and the points each placement cost;\n"
     "--review=N: each person of the Nth last game",
     true,
     [](std::string_view v, Settings& s, std::string& error) {
       return GameNumberOrCode("review", v, s.reviewNumber, s.reviewCode, error);
     }},
    {"hints", Form::Flag, "", "? in a person's turn outlines the cell the hard computer\nwould choose (the game is kept out of the high scores)", true,
     [](std::string_view, Settings& s, std::string&) { return s.hints = true; }},
    {"stats", Form::MaybeValue, "NAME",
     "print each person's record from the history (NAME's alone\n"
     "when given) and exit",
     false,
     [](std::string_view v, Settings& s, std::string&) {
       s.stats = std::string(v);
       return true;
     }},
    {"history", Form::Value, "FILE",
     "keep the game history in FILE (default: quintgr.games in\nthe user's data folder)", false,
     [](std::string_view v, Settings& s, std::string&) {
       s.history = v;
       return true;
     }},
    {"no-history", Form::Flag, "", "keep no game history", false,
     [](std::string_view, Settings& s, std::string&) { return s.noHistory = true; }},
};

const OptionRow* FindOption(std::string_view name) {
  for (const OptionRow& row : kOptions) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

// "  --name=FORM" and the help from column 18, on the next line when the
// name and form reach that far.
std::string OptionsHelp() {
  constexpr std::size_t kHelpColumn = 16;  // after the two leading spaces
  const std::string indent(2 + kHelpColumn, ' ');
  std::string text;
  for (const OptionRow& row : kOptions) {
    std::string left = "--" + std::string(row.name);
    if (row.form == Form::Value) {
      left += '=';
      left += row.value;
    }
    if (row.form == Form::MaybeValue) left += "[=" + std::string(row.value) + "]";
    text += "  " + left;
    text += left.size() < kHelpColumn ? std::string(kHelpColumn - left.size(), ' ') : "\n" + indent;
    for (char c : row.help) text += c == '\n' ? "\n" + indent : std::string(1, c);
    text += '\n';
  }
  return text;
}

}  // namespace

bool CheckCombination(const Settings& s, std::string& error) {
  const bool replay = s.replayCode || s.replayNumber > 0;
  const bool deal = s.deal > 0 || s.dealToday;
  const char* clash = replay && s.against                 ? "--replay and --against"
                      : replay && s.computer              ? "--replay and --computer"
                      : replay && deal                    ? "--replay and --deal"
                      : s.against && s.computer           ? "--against and --computer"
                      : s.against && deal                 ? "--against and --deal"
                      : !s.history.empty() && s.noHistory ? "--history and --no-history"
                                                          : nullptr;
  if (!clash) return true;
  error = std::string(clash) + " cannot be used together";
  return false;
}

bool AddressOption(std::string_view name) {
  const OptionRow* row = FindOption(name);
  return row && row->inAddress;
}

bool ParseOptions(int argc, char** argv, Settings& settings, std::string& error) {
  int i = 1;
  bool computerBare = false;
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
    const OptionRow* row = FindOption(name);
    if (!row) {
      error = "unknown option " + std::string(arg);
      return false;
    }
    if (row->form == Form::Flag && hasValue) {
      error = "option " + option + " takes no value";
      return false;
    }
    // A required value may also be the next argument, whatever it is, as
    // getopt takes it; an optional one only comes after "=".
    if (row->form == Form::Value && !hasValue && i + 1 < argc) {
      value = argv[++i];
      hasValue = true;
    }
    if (row->form == Form::Value && (!hasValue || value.empty())) {
      const std::string form(row->value);
      error = "option " + option + " needs a value: " + option + "=" + form + " or " + option + " " + form;
      return false;
    }
    if (row->form == Form::MaybeValue && !hasValue) {
      value = row->bare;
      computerBare = computerBare || row->name == "computer";
    }
    if (!row->apply(value, settings, error)) return false;
  }
  for (; i < argc; ++i) settings.positional.emplace_back(argv[i]);
  // "--games N" as well as "--games=N".
  if (settings.games && !settings.positional.empty()) {
    int n = 0;
    if (ParseNumber(settings.positional.front(), n) && n >= 1) settings.games = n;
  }
  // "--stats NAME" as well as "--stats=NAME".
  if (settings.stats && settings.stats->empty() && !settings.positional.empty()) {
    settings.stats = settings.positional.front();
  }
  // "--computer hard" names a card file "hard", as getopt reads it; when
  // there is no such file the player surely meant the level.
  if (computerBare && !settings.positional.empty()) {
    const std::string& first = settings.positional.front();
    std::error_code ec;
    if ((first == "easy" || first == "normal" || first == "hard") && !std::filesystem::exists(first, ec)) {
      error = "card file \"" + first + "\" not found; did you mean --computer=" + first + "?";
      return false;
    }
  }
  return CheckCombination(settings, error);
}

namespace {
std::string UsageLine() { return "usage: quintgr [OPTION]... [CARDFILE [SCOREFILE]]\n"; }
}  // namespace

std::string RefusedText(const std::string& error) {
  return "quintgr: " + error + "\n" + UsageLine() + "Try 'quintgr --help' for more information.\n";
}

std::string UsageText() {
  return UsageLine() +
         "Two players fill a 5x5 grid each with the same 25 cards; rows and columns\n"
         "score as poker hands.\n"
         "CARDFILE defaults to cards.tpg, SCOREFILE to quintgr.ini.\n"
         "\n" +
         OptionsHelp() +
         "\n"
         "An option's value may also be the next argument (--scale 3); the level of\n"
         "--computer only follows \"=\".\n"
         "\n"
         "Script lines: key NAME, type TEXT, move X Y, down BUTTON, up BUTTON,\n"
         "click X Y [BUTTON], wait MS, shot NAME; blank lines and lines starting with #\n"
         "are skipped.\n"
         "A key NAME is one character or Enter Esc Space Backspace Tab Up Down Left Right\n"
         "Home End PgUp PgDn Ins Del F1..F10; a BUTTON is left, right or both.\n"
         "\n"
         "Exit codes: 0 end of the game, 1 no graphics, 2 bad command line or script,\n"
         "3 the script ran out while the game waited for input.\n"
         "With no terminal on standard error but a display (or --from-menu), fatal\n"
         "messages and warnings also come in a message box; QUINTGR_NO_MESSAGE_BOX=1\n"
         "turns that off.\n" +
         FilesHelp();
}

}  // namespace quintgr

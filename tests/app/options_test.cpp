// SPDX-License-Identifier: MIT
// The command line's parser as one table: each line of arguments with the
// message it is refused with, or what it sets when it is taken; the options
// that exclude each other; and which options the page's address may give.
#include "app/options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/game_code.h"
#include "game/hands.h"

namespace {

using namespace quintgr;

// Runs the parser on args (after the program's name).
bool Parse(const std::vector<std::string>& args, Settings& settings, std::string& error) {
  std::vector<std::string> words = {"quintgr"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return ParseOptions(static_cast<int>(words.size()), argv.data(), settings, error);
}

// A valid game code: Ann's game of deal 7, filled column by column.
std::string AnnsCode() {
  PlayerGame game;
  game.deal = 7;
  game.table = kBuiltInScoreTable;
  game.cards = CardsOfDeal(7);
  for (int k = 0; k < 25; ++k) game.player.cells[static_cast<std::size_t>(k)] = PlacementOf(k / 5 + 1, k % 5 + 1);
  game.player.name = "Ann";
  game.player.total = GridTotal(game.cards, game.player.cells, game.table);
  return EncodeGameCode(game);
}

struct Case {
  std::vector<std::string> args;
  std::string error;                              // the whole message; "" when the line is taken
  std::function<bool(const Settings&)> sets = {};  // what a line that is taken puts into the settings
};

TEST(ParseOptions, EachFormIsTakenOrRefusedWithItsMessage) {
  const std::string code = AnnsCode();
  const Case cases[] = {
      // Nothing given: the defaults.
      {{}, "", [](const Settings& s) { return s.scale == 2 && s.dump == "." && !s.computer && !s.games && s.deal == 0; }},
      // Flags.
      {{"--mute", "--no-mouse"}, "", [](const Settings& s) { return s.mute && s.noMouse && !s.fullscreen; }},
      {{"--mute=1"}, "option --mute takes no value"},
      {{"--help=yes"}, "option --help takes no value"},
      // Options that need a value.
      {{"--scale=3"}, "", [](const Settings& s) { return s.scale == 3; }},
      {{"--scale", "3"}, "", [](const Settings& s) { return s.scale == 3 && s.positional.empty(); }},
      {{"--scale"}, "option --scale needs a value: --scale=N or --scale N"},
      {{"--scale="}, "option --scale needs a value: --scale=N or --scale N"},
      {{"--script", "--mute"}, "", [](const Settings& s) { return s.script == "--mute" && !s.mute; }},
      {{"--scale=17"}, "bad value for --scale: \"17\" (a whole number from 1 to 16)"},
      {{"--scale=+2"}, "bad value for --scale: \"+2\" (a whole number from 1 to 16)"},
      {{"--script=a=b.txt"}, "", [](const Settings& s) { return s.script == "a=b.txt"; }},
      {{"--clock=1992-02-29T23:59:59"}, "",
       [](const Settings& s) { return s.clock && s.clock->year == 1992 && s.clock->day == 29 && s.clock->second == 59; }},
      {{"--clock=1990-02-29T12:00:00"},
       "bad value for --clock: \"1990-02-29T12:00:00\" (a valid date and time YYYY-MM-DDTHH:MM:SS)"},
      {{"--deal=42"}, "", [](const Settings& s) { return s.deal == 42 && !s.dealToday; }},
      {{"--deal=today"}, "", [](const Settings& s) { return s.dealToday; }},
      {{"--deal=0"}, "bad value for --deal: \"0\" (a whole number from 1 to 2147483647, or today)"},
      {{"--deal=2147483648"}, "bad value for --deal: \"2147483648\" (a whole number from 1 to 2147483647, or today)"},
      {{"--against=" + code}, "",
       [](const Settings& s) { return s.against && s.against->deal == 7 && s.against->player.name == "Ann"; }},
      {{"--replay=" + code}, "", [](const Settings& s) { return s.replayCode && s.replayNumber == 0; }},
      {{"--replay=3"}, "", [](const Settings& s) { return s.replayNumber == 3 && !s.replayCode; }},
      {{"--replay=0"}, "bad value for --replay: \"0\" (a game number from 1, the last game played, or a game code)"},
      // What begins like a number is read as one, never as a mistyped code.
      {{"--replay", "1"}, "", [](const Settings& s) { return s.replayNumber == 1 && s.positional.empty(); }},
      {{"--replay=-1"}, "bad value for --replay: \"-1\" (a game number from 1, the last game played, or a game code)"},
      {{"--replay=1x"}, "bad value for --replay: \"1x\" (a game number from 1, the last game played, or a game code)"},
      {{"--replay=2147483648"}, "", [](const Settings& s) { return s.replayNumber == 2147483647; }},
      {{"--review", "2"}, "", [](const Settings& s) { return s.reviewNumber == 2; }},
      // A code pasted with white space around it.
      {{"--against= " + code + "\r\n"}, "", [](const Settings& s) { return s.against && s.against->deal == 7; }},
      {{"--replay", "\t" + code + " "}, "", [](const Settings& s) { return s.replayCode.has_value(); }},
      {{"--history=g.txt"}, "", [](const Settings& s) { return s.history == "g.txt" && !s.noHistory; }},
      // Options whose value may be left out.
      {{"--computer"}, "", [](const Settings& s) { return s.computer == ai::Level::Normal; }},
      {{"--computer=hard"}, "", [](const Settings& s) { return s.computer == ai::Level::Hard; }},
      {{"--computer=mad"}, "bad value for --computer: \"mad\" (easy, normal or hard)"},
      {{"--computer="}, "bad value for --computer: \"\" (easy, normal or hard)"},
      {{"--computer", "hard"}, "card file \"hard\" not found; did you mean --computer=hard?"},
      {{"--games"}, "", [](const Settings& s) { return s.games == 10; }},
      {{"--games=3"}, "", [](const Settings& s) { return s.games == 3; }},
      {{"--games", "5"}, "", [](const Settings& s) { return s.games == 5; }},
      {{"--games=0"}, "bad value for --games: \"0\" (a whole number from 1)"},
      // Unknown options, and where the options end.
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--Mute"}, "unknown option --Mute"},
      {{"cards.tpg", "--mute"}, "",
       [](const Settings& s) { return !s.mute && s.positional == std::vector<std::string>{"cards.tpg", "--mute"}; }},
      {{"--", "--mute"}, "", [](const Settings& s) { return !s.mute && s.positional == std::vector<std::string>{"--mute"}; }},
      {{"-m"}, "", [](const Settings& s) { return s.positional == std::vector<std::string>{"-m"}; }},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    Settings settings;
    std::string error;
    const bool taken = Parse(c.args, settings, error);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(taken, c.error.empty());
    if (taken && c.sets) {
      EXPECT_TRUE(c.sets(settings));
    }
  }
}

TEST(ParseOptions, OptionsThatExcludeEachOtherAreNamedInEitherOrder) {
  const std::string against = "--against=" + AnnsCode();
  const struct {
    std::string first, second, message;
  } clashes[] = {
      {"--replay=1", against, "--replay and --against cannot be used together"},
      {"--replay=1", "--computer", "--replay and --computer cannot be used together"},
      {"--replay=1", "--deal=5", "--replay and --deal cannot be used together"},
      {"--replay=" + AnnsCode(), "--deal=today", "--replay and --deal cannot be used together"},
      {against, "--computer=easy", "--against and --computer cannot be used together"},
      {against, "--deal=today", "--against and --deal cannot be used together"},
      {"--history=g.txt", "--no-history", "--history and --no-history cannot be used together"},
  };
  for (const auto& c : clashes) {
    for (const bool swapped : {false, true}) {
      SCOPED_TRACE(c.first + " " + c.second);
      Settings settings;
      std::string error;
      EXPECT_FALSE(Parse(swapped ? std::vector{c.second, c.first} : std::vector{c.first, c.second}, settings, error));
      EXPECT_EQ(error, c.message);
    }
  }
  // What may go together.
  for (const std::vector<std::string>& fine : std::vector<std::vector<std::string>>{
           {"--computer", "--deal=5"}, {"--replay=1", "--history=g.txt"}, {against, "--no-history"}}) {
    Settings settings;
    std::string error;
    EXPECT_TRUE(Parse(fine, settings, error)) << fine[0] << " " << fine[1] << ": " << error;
  }
}

TEST(ParseOptions, ThePagesAddressGivesOnlyWhatAPlayerChoosesForAGame) {
  // Never a file, a folder or the program's own ways of running.
  for (const char* name : {"no-mouse", "mute", "clock", "computer", "deal", "against", "replay"}) {
    EXPECT_TRUE(AddressOption(name)) << name;
  }
  for (const char* name : {"help", "version", "fullscreen", "scale", "headless", "script", "dump", "log", "games",
                           "history", "no-history", "", "frobnicate", "mute=1"}) {
    EXPECT_FALSE(AddressOption(name)) << name;
  }
}

}  // namespace

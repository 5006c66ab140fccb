// SPDX-License-Identifier: MIT
// Game records, history lines and game codes: what goes in comes out, and
// anything damaged is refused with a reason instead of giving another game.
#include <gtest/gtest.h>

#include <string>

#include "game/board.h"
#include "game/game_code.h"
#include "game/hands.h"
#include "game/history_line.h"
#include "platform/dos.h"

using namespace quintgr;

namespace {

// Cells in an order that is not row by row, so a swap would show.
Placements Spiral(int shift) {
  Placements cells{};
  for (int k = 0; k < 25; ++k) cells[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>((k * 7 + shift) % 25);
  return cells;
}

GameRecord SampleGame(std::int32_t deal) {
  GameRecord g;
  g.when = {2026, 12, 24, 9, 5, 7};
  g.deal = deal;
  g.table = kBuiltInScoreTable;
  g.cards = CardsOfDeal(deal > 0 ? deal : 4242);
  g.players[0] = {PlayerKind::Person, "Ann Lee", Spiral(0), 0};
  g.players[1] = {PlayerKind::ComputerHard, "Computer", Spiral(3), 0};
  for (RecordedPlayer& p : g.players) p.total = GridTotal(g.cards, p.cells, g.table);
  return g;
}

bool SameGame(const PlayerGame& a, const PlayerGame& b) {
  return a.deal == b.deal && a.table == b.table && a.cards == b.cards && a.player.kind == b.player.kind &&
         a.player.name == b.player.name && a.player.cells == b.player.cells && a.player.total == b.player.total;
}

}  // namespace

TEST(GameRecordTest, CardsOfDealAreTheShuffleOfThatDealAndLeaveTheGameAlone) {
  RandSeed = 99;
  Deck = InitialDeck;
  const DealtCards cards = CardsOfDeal(20261224);
  EXPECT_EQ(RandSeed, 99u);
  EXPECT_EQ(Deck, InitialDeck);
  ShuffleDeal(20261224);
  for (std::size_t k = 0; k < 25; ++k) EXPECT_EQ(cards[k], Deck[k + 1]);
}

TEST(GameRecordTest, GridTotalScoresTheFullGridByTheTableGiven) {
  // Cards 1..25 of the unshuffled deck row by row: rows are runs of one suit.
  GameRecord g;
  for (std::size_t k = 0; k < 25; ++k) g.cards[k] = InitialDeck[k + 1];
  Placements byRows{};
  for (int k = 0; k < 25; ++k) byRows[static_cast<std::size_t>(k)] = PlacementOf(k % 5 + 1, k / 5 + 1);
  PointsTable table = kBuiltInScoreTable;
  const int builtIn = GridTotal(g.cards, byRows, table);
  ScoreTable = kBuiltInScoreTable;
  ClearBoards();
  for (int k = 0; k < 25; ++k) StoreCard(0, ImageIndexOf(g.cards[static_cast<std::size_t>(k)]), k % 5 + 1, k / 5 + 1);
  RescorePlayer(0);
  EXPECT_EQ(builtIn, Scores[0].Total);
  table[RunningFlush] = 200;
  EXPECT_GT(GridTotal(g.cards, byRows, table), builtIn);
}

TEST(HistoryLineTest, RoundTripsEveryField) {
  for (std::int32_t deal : {0, 1, 2147483647}) {
    GameRecord g = SampleGame(deal);
    g.table[FullHouse] = 250;
    g.players[0].name = std::string("J\x81rgen 100% \x01 x", 15);  // code page 437 bytes, a space, a control
    g.players[1].kind = PlayerKind::Recorded;
    for (RecordedPlayer& p : g.players) p.total = GridTotal(g.cards, p.cells, g.table);
    const std::string line = FormatHistoryLine(g);
    EXPECT_EQ(line.find_first_of("\r\n\t"), std::string::npos);
    GameRecord back;
    std::string error;
    ASSERT_TRUE(ParseHistoryLine(line, back, error)) << error << "\n" << line;
    EXPECT_EQ(FormatHistoryLine(back), line);
    for (int p = 0; p < 2; ++p) EXPECT_TRUE(SameGame(back.Player(p), g.Player(p)));
    EXPECT_TRUE(ParseHistoryLine(line + "\r", back, error)) << "a CRLF line end";
  }
}

TEST(HistoryLineTest, DamagedAndForeignLinesAreRefusedWithAReason) {
  const std::string good = FormatHistoryLine(SampleGame(77));
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
  };
  const std::string cases[] = {
      "",
      "quintgr-game/2" + good.substr(14),  // a later version
      "hello world",                       // no line of ours
      good.substr(0, good.size() / 2),     // cut short
      good + " extra=1",                   // a field too many
      replaced("2026-12-24T09:05:07", "2026-02-30T09:05:07"),
      replaced("deal=77", "deal=78"),  // not the cards of that deal
      replaced("deal=77", "deal=0"),
      replaced("table=35,", "table=35,,"),
      replaced("table=35", "table=256"),
      replaced("p1=person", "p1=alien"),
      replaced(" total=", " total=-"),
      replaced("cells=11,", "cells=16,"),    // no row 6
      replaced("name=Ann", "name=Ann%4"),    // a broken escape
      replaced("name=Ann", "name=Ann Lee"),  // a raw space makes a 14th field
  };
  for (const std::string& line : cases) {
    GameRecord g;
    std::string error;
    EXPECT_FALSE(ParseHistoryLine(line, g, error)) << line;
    EXPECT_FALSE(error.empty()) << line;
  }
  // A total or a card changed by hand no longer matches the cells.
  GameRecord g = SampleGame(0);
  std::string line = FormatHistoryLine(g);
  const std::string total = " total=" + std::to_string(g.players[1].total);
  line.replace(line.rfind(total), total.size(), " total=" + std::to_string(g.players[1].total + 1));
  std::string error;
  EXPECT_FALSE(ParseHistoryLine(line, g, error));
  EXPECT_NE(error.find("total of p2"), std::string::npos) << error;
}

TEST(GameCodeTest, RoundTripsOnePlayersGameInAShortUrlSafeText) {
  struct Case {
    std::int32_t deal;
    PlayerKind kind;
    std::string name;
    bool builtInTable;
  };
  const Case cases[] = {
      {20261224, PlayerKind::Person, "Ann", true},
      {0, PlayerKind::ComputerNormal, "Computer", true},
      {2147483647, PlayerKind::Recorded, std::string(255, '\xDB'), false},
      {1, PlayerKind::ComputerEasy, "", false},
  };
  for (const Case& c : cases) {
    GameRecord record = SampleGame(c.deal);
    if (!c.builtInTable) record.table[Flush] = 100;
    PlayerGame game = record.Player(0);
    game.player.kind = c.kind;
    game.player.name = c.name;
    game.player.total = GridTotal(game.cards, game.player.cells, game.table);
    const std::string code = EncodeGameCode(game);
    EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    PlayerGame back;
    std::string error;
    ASSERT_TRUE(DecodeGameCode(code, back, error)) << error << " " << code;
    EXPECT_TRUE(SameGame(back, game)) << code;
    if (c.deal > 0 && c.builtInTable && c.name.size() < 10) {
      EXPECT_LE(code.size(), 44u) << code;
    }
  }
}

TEST(GameCodeTest, EveryMistypedCharacterIsRefused) {
  const std::string code = EncodeGameCode(SampleGame(20261224).Player(0));
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  PlayerGame game;
  std::string error;
  for (std::size_t i = 0; i < code.size(); ++i) {
    for (char c : {'A', 'q', '7', '-', '_'}) {
      if (c == code[i]) continue;
      std::string typo = code;
      typo[i] = c;
      EXPECT_FALSE(DecodeGameCode(typo, game, error)) << typo;
    }
    std::string swapped = code;  // two neighbours swapped
    if (i + 1 < code.size() && code[i] != code[i + 1]) {
      std::swap(swapped[i], swapped[i + 1]);
      EXPECT_FALSE(DecodeGameCode(swapped, game, error)) << swapped;
    }
    EXPECT_FALSE(DecodeGameCode(code.substr(0, i), game, error)) << "cut after " << i;
    EXPECT_FALSE(DecodeGameCode(code.substr(0, i) + code.substr(i + 1), game, error)) << "missing " << i;
  }
  for (const std::string& bad :
       {code + "A", code + "AA", code + " ", code.substr(0, 5) + "+" + code.substr(6), std::string(600, 'A')}) {
    EXPECT_FALSE(DecodeGameCode(bad, game, error)) << bad;
    EXPECT_EQ(error.rfind("not a valid game code: ", 0), 0u) << error;
  }
}

TEST(HistoryLineTest, AddingAGameKeepsEveryByteAndStartsALineOfItsOwn) {
  const GameRecord game = SampleGame(9);
  for (const std::string& old : {std::string(), std::string("x"), std::string("x\n"), std::string(1, '\0'),
                                 std::string("garbage\r"), FormatHistoryLine(game)}) {
    const std::string after = HistoryWithGame(old, game);
    EXPECT_EQ(after.substr(0, old.size()), old);
    std::vector<std::string> warnings;
    const std::vector<GameRecord> read = ReadHistoryText(after, warnings);
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(FormatHistoryLine(read.back()), FormatHistoryLine(game)) << "after \"" << old << "\"";
  }
}

TEST(HistoryLineTest, HintsGoOnALineOfTheirOwnThatOlderReadersSkip) {
  GameRecord hinted = SampleGame(77);
  hinted.players[0].hinted = true;
  const GameRecord plain = SampleGame(78);
  // The game's own line is the one an older reader knows; the hints follow it.
  const std::string text = HistoryWithGame(HistoryWithGame("", hinted), plain);
  EXPECT_EQ(text, FormatHistoryLine(hinted) + "\nquintgr-hints/1 p1\n" + FormatHistoryLine(plain) + "\n");
  std::vector<std::string> warnings;
  std::vector<GameRecord> games = ReadHistoryText(text, warnings);
  EXPECT_TRUE(warnings.empty());
  ASSERT_EQ(games.size(), 2u);
  EXPECT_TRUE(games[0].players[0].hinted);
  EXPECT_FALSE(games[0].players[1].hinted);
  EXPECT_FALSE(games[1].players[0].hinted);

  // A hints line belongs to the game just before it, and names p1, p2 or both.
  struct Case {
    std::string text;
    std::array<bool, 2> hinted;  // of the one game read
    std::string warning;         // "" for none
  };
  const std::string game = FormatHistoryLine(plain) + "\n";
  const Case cases[] = {
      {game + "quintgr-hints/1 p2 p1\r\n", {true, true}, ""},
      {game + "quintgr-hints/1 p2\n", {false, true}, ""},
      {"quintgr-hints/1 p1\n" + game, {false, false}, "line 1: hints of no game"},
      {game + " \nquintgr-hints/1 p1\n", {true, false}, ""},  // blank lines do not count
      {game + "quintgr-hints/1 p1\nquintgr-hints/1 p2\n", {true, false}, "line 3: hints of no game"},
      {game + "quintgr-hints/1 p1 p1\n", {false, false}, "line 2: a hints line that does not name p1, p2 or both once"},
      {game + "quintgr-hints/1 p3\n", {false, false}, "line 2: a hints line that does not name p1, p2 or both once"},
      {game + "quintgr-hints/1 \n", {false, false}, "line 2: a hints line that does not name p1, p2 or both once"},
      {game + "quintgr-hints/2 p1\n", {false, false}, "line 2: not a game record of this version"},
  };
  for (const Case& c : cases) {
    warnings.clear();
    games = ReadHistoryText(c.text, warnings);
    ASSERT_EQ(games.size(), 1u) << c.text;
    EXPECT_EQ(games[0].players[0].hinted, c.hinted[0]) << c.text;
    EXPECT_EQ(games[0].players[1].hinted, c.hinted[1]) << c.text;
    EXPECT_EQ(warnings, c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning}) << c.text;
  }
}

TEST(GameCodeTest, AGameWithHintsHasAVersionTwoCodeAndOthersKeepTheirs) {
  const GameRecord record = SampleGame(20261224);
  PlayerGame game = record.Player(0);
  const std::string plain = EncodeGameCode(game);
  game.player.hinted = true;
  const std::string hinted = EncodeGameCode(game);
  EXPECT_EQ(plain.size(), hinted.size());
  EXPECT_EQ(plain.substr(0, 1), "A");  // version 1: 0b000000 01...
  EXPECT_EQ(hinted.substr(0, 1), "A");
  EXPECT_NE(plain, hinted);
  for (const std::string& code : {plain, hinted}) {
    PlayerGame back;
    std::string error;
    ASSERT_TRUE(DecodeGameCode(code, back, error)) << error;
    EXPECT_TRUE(SameGame(back, game));
    EXPECT_EQ(back.player.hinted, code == hinted);
  }
}

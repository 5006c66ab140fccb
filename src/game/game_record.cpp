// SPDX-License-Identifier: MIT
// The record of a game; see game_record.h.
#include "game/game_record.h"

#include <cstdio>

#include "game/hands.h"

namespace quintgr {

namespace {

constexpr std::array<std::string_view, kPlayerKindCount> kKindNames = {"person", "computer-easy", "computer-normal",
                                                                       "computer-hard", "recorded"};

bool IsCardCode(CardCode code) { return code / 10 >= 2 && code / 10 <= 14 && code % 10 >= 1 && code % 10 <= 4; }

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

std::string_view PlayerKindName(PlayerKind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }

std::optional<PlayerKind> PlayerKindFromName(std::string_view name) {
  for (std::size_t k = 0; k < kKindNames.size(); ++k) {
    if (kKindNames[k] == name) return static_cast<PlayerKind>(k);
  }
  return std::nullopt;
}

DealtCards CardsOfDeal(std::int32_t deal) {
  const std::array<CardCode, 53> deck = DealDeck(deal);
  DealtCards cards{};
  for (std::size_t k = 0; k < cards.size(); ++k) cards[k] = deck[k + 1];
  return cards;
}

int GridTotal(const DealtCards& cards, const Placements& cells, const PointsTable& table) {
  std::array<std::array<ImageIndex, 5>, 5> grid{};  // [column - 1][row - 1]
  for (std::size_t k = 0; k < cells.size(); ++k) {
    if (cells[k] < 25) grid[cells[k] / 5][cells[k] % 5] = ImageIndexOf(cards[k]);
  }
  int total = 0;
  for (std::size_t i = 0; i < 5; ++i) {
    total += table[ClassifyLine({grid[i][0], grid[i][1], grid[i][2], grid[i][3], grid[i][4]})];
    total += table[ClassifyLine({grid[0][i], grid[1][i], grid[2][i], grid[3][i], grid[4][i]})];
  }
  return total;
}

bool CheckPlayerGame(const PlayerGame& game, std::string& error) {
  if (game.deal < 0) {
    error = "the deal number is out of range";
    return false;
  }
  std::array<bool, 53> seen{};
  for (CardCode code : game.cards) {
    if (!IsCardCode(code) || seen[static_cast<std::size_t>(ImageIndexOf(code))]) {
      error = "the cards are not 25 different cards";
      return false;
    }
    seen[static_cast<std::size_t>(ImageIndexOf(code))] = true;
  }
  if (game.deal > 0 && game.cards != CardsOfDeal(game.deal)) {
    error = "the cards are not those of deal " + std::to_string(game.deal);
    return false;
  }
  if (game.table[9] != 0) {
    error = "the points table gives points for nothing";
    return false;
  }
  std::array<bool, 25> used{};
  for (std::uint8_t cell : game.player.cells) {
    if (cell >= 25 || used[cell]) {
      error = "the placements do not fill each cell once";
      return false;
    }
    used[cell] = true;
  }
  if (game.player.name.size() > kRecordedNameLimit) {
    error = "the name is longer than 255 characters";
    return false;
  }
  return true;
}

std::string FormatRecordTime(const RecordTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year % 10000, t.month % 100, t.day % 100,
                t.hour % 100, t.minute % 100, t.second % 100);
  return text;
}

std::optional<RecordTime> ParseRecordTime(std::string_view text) {
  static constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd";
  if (text.size() != kShape.size()) return std::nullopt;
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
  }
  const auto field = [&](std::size_t at, std::size_t len) {
    int v = 0;
    for (std::size_t i = at; i < at + len; ++i) v = v * 10 + (text[i] - '0');
    return v;
  };
  RecordTime t{field(0, 4), field(5, 2), field(8, 2), field(11, 2), field(14, 2), field(17, 2)};
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (t.month < 1 || t.month > 12) return std::nullopt;
  const int days = t.month == 2 && IsLeapYear(t.year) ? 29 : kDays[t.month - 1];
  if (t.day < 1 || t.day > days || t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
  return t;
}

}  // namespace quintgr

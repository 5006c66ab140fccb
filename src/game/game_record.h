// SPDX-License-Identifier: MIT
// The record of a game as plain data: when it was played, its deal, the
// points table in force, the 25 cards in the order dealt, and for each
// player the name, the kind of player, the cell each card went to and the
// total. The history file keeps one per line (history_line.h); a game code
// holds one player's part of it (game_code.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/cards.h"
#include "game/hands.h"

namespace quintgr {

enum class PlayerKind : std::uint8_t { Person, ComputerEasy, ComputerNormal, ComputerHard, Recorded };
inline constexpr int kPlayerKindCount = 5;

// "person", "computer-easy", "computer-normal", "computer-hard", "recorded".
std::string_view PlayerKindName(PlayerKind kind);
std::optional<PlayerKind> PlayerKindFromName(std::string_view name);

using DealtCards = std::array<CardCode, 25>;       // card k of the game at [k - 1]
// The cell card k went to, at [k - 1]: (column - 1) * 5 + (row - 1), 0..24.
using Placements = std::array<std::uint8_t, 25>;

inline std::uint8_t PlacementOf(int column, int row) { return static_cast<std::uint8_t>((column - 1) * 5 + row - 1); }
inline int PlacementColumn(std::uint8_t cell) { return cell / 5 + 1; }
inline int PlacementRow(std::uint8_t cell) { return cell % 5 + 1; }

inline constexpr std::size_t kRecordedNameLimit = 255;

struct RecordedPlayer {
  PlayerKind kind = PlayerKind::Person;
  std::string name;  // as typed, code page 437, at most 255 bytes
  Placements cells{};
  int total = 0;
  bool hinted = false;  // the player asked for the computer's cell (--hints) at least once
};

// One player's game: what a game code carries and a recorded opponent plays.
struct PlayerGame {
  std::int32_t deal = 0;  // the deal number, 0 when the cards were shuffled by the time of day
  PointsTable table{};
  DealtCards cards{};
  RecordedPlayer player;
};

struct RecordTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

struct GameRecord {
  RecordTime when;
  std::int32_t deal = 0;
  PointsTable table{};
  DealtCards cards{};
  std::array<RecordedPlayer, 2> players;

  PlayerGame Player(int k) const { return PlayerGame{deal, table, cards, players[static_cast<std::size_t>(k)]}; }
};

// The 25 cards deal N gives.
DealtCards CardsOfDeal(std::int32_t deal);

// The total the placements score by the table (every line of the full grid).
int GridTotal(const DealtCards& cards, const Placements& cells, const PointsTable& table);

// Whether a player's game hangs together: 25 different cards (those of the
// deal when it has a number), a table whose last entry is 0, each cell used
// once, a name of at most 255 bytes. Its total is not looked at. False with
// the reason in error.
bool CheckPlayerGame(const PlayerGame& game, std::string& error);

// "YYYY-MM-DDTHH:MM:SS"; a valid date and time of day, or nothing.
std::string FormatRecordTime(const RecordTime& t);
std::optional<RecordTime> ParseRecordTime(std::string_view text);

}  // namespace quintgr

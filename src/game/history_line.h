// SPDX-License-Identifier: MIT
// One line of the game history file per game played to the end:
//
//   quintgr-game/1 WHEN deal=N table=T cards=C p1=KIND total=N cells=P name=NAME p2=...
//
// fields separated by one space, in this order:
//   WHEN   the date and local time the game ended, YYYY-MM-DDTHH:MM:SS
//   deal   the deal number, or - when the cards were shuffled by the time of day
//   table  the nine points, royal flush to one pair, separated by commas
//   cards  the 25 card codes in the order dealt (rank * 10 + suit, rank 2..14,
//          suit 1..4), separated by commas
//   p1, p2 each player: KIND (person, computer-easy, computer-normal,
//          computer-hard or recorded), then the total, then the cell of each
//          card in the order dealt as column and row digits (1..5) separated
//          by commas, then the name as typed (code page 437) with every byte
//          outside ! to ~, and %, written as %XX
//
// A game in which a player asked for hints (--hints) is followed by a line
//
//   quintgr-hints/1 p1 p2
//
// naming those players (p1, p2 or both); a reader of an older version skips
// it as a line of a later version and reads the game itself as before. A
// hints line that does not follow a game read (blank lines aside) is
// skipped, saying why.
//
// A reader skips a line with another first word (a later version, or no
// line of ours) and a line that does not hang together (a field missing or
// malformed, cards or cells repeated, a total that is not what the cells
// score), saying why.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_record.h"

namespace quintgr {

inline constexpr std::string_view kHistoryLineMark = "quintgr-game/1";
inline constexpr std::string_view kHintsLineMark = "quintgr-hints/1";

// The line, without its line end.
std::string FormatHistoryLine(const GameRecord& game);
// False, with the reason in error, for a line that is not a whole game record
// of this version.
bool ParseHistoryLine(std::string_view line, GameRecord& game, std::string& error);

// The hints line of a game in which a player asked for hints; none when
// nobody did. Parsing one marks those players of game as hinted.
std::optional<std::string> FormatHintsLine(const GameRecord& game);
bool ParseHintsLine(std::string_view line, GameRecord& game, std::string& error);

// Every game record in the text of a history file, in file order. Each line
// that is not one (blank lines aside) adds a warning "line N: why".
std::vector<GameRecord> ReadHistoryText(std::string_view text, std::vector<std::string>& warnings);
// What adding the game puts after a history file whose last byte is last
// (none for an empty file): its line and line end, and its hints line if it
// has one, after a line end first when the last line has none, so that it
// stays a line of its own.
std::string HistoryAppendix(std::optional<char> last, const GameRecord& game);
// The text with the game added: every byte of text stays as it was.
std::string HistoryWithGame(std::string_view text, const GameRecord& game);

// The name with %XX for the bytes outside ! to ~, and for %; the reverse.
std::string EscapeName(std::string_view name);
bool UnescapeName(std::string_view text, std::string& name);

}  // namespace quintgr

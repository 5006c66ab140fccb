// SPDX-License-Identifier: MIT
// The game history's line format; see history_line.h.
#include "game/history_line.h"

#include <charconv>
#include <vector>

#include "platform/hex.h"

namespace quintgr {

namespace {

std::vector<std::string_view> Split(std::string_view text, char at) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t end = text.find(at);
    parts.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return parts;
    text.remove_prefix(end + 1);
  }
}

// A whole number of plain digits (no sign, no spaces) from 0 to limit.
bool ParseCount(std::string_view text, long limit, long& value) {
  if (text.empty() || text.size() > 10 || text.front() < '0' || text.front() > '9') return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value <= limit;
}

// Exactly count numbers from 0 to limit, separated by commas.
template <typename T>
bool ParseNumbers(std::string_view text, long limit, T* out, std::size_t count) {
  const std::vector<std::string_view> parts = Split(text, ',');
  if (parts.size() != count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    long value = 0;
    if (!ParseCount(parts[i], limit, value)) return false;
    out[i] = static_cast<T>(value);
  }
  return true;
}

// "key=value" with this key; the value.
bool Field(std::string_view part, std::string_view key, std::string_view& value) {
  if (part.size() <= key.size() || part.substr(0, key.size()) != key || part[key.size()] != '=') return false;
  value = part.substr(key.size() + 1);
  return true;
}

std::string Joined(const auto& values, auto&& text) {
  std::string out;
  for (const auto& v : values) {
    if (!out.empty()) out += ',';
    out += text(v);
  }
  return out;
}

bool ParsePlayer(const std::vector<std::string_view>& parts, std::size_t at, std::string_view key,
                 RecordedPlayer& player, std::string& error) {
  std::string_view kind, total, cells, name;
  if (!Field(parts[at], key, kind) || !Field(parts[at + 1], "total", total) || !Field(parts[at + 2], "cells", cells) ||
      !Field(parts[at + 3], "name", name)) {
    error = "the fields of " + std::string(key) + " are not in order";
    return false;
  }
  const std::optional<PlayerKind> k = PlayerKindFromName(kind);
  if (!k) {
    error = "unknown kind of player \"" + std::string(kind) + "\"";
    return false;
  }
  player.kind = *k;
  long value = 0;
  if (!ParseCount(total, 10 * 255, value)) {
    error = "a total that is no number";
    return false;
  }
  player.total = static_cast<int>(value);
  const std::vector<std::string_view> list = Split(cells, ',');
  if (list.size() != 25) {
    error = "not 25 cells";
    return false;
  }
  for (std::size_t i = 0; i < 25; ++i) {
    const std::string_view c = list[i];
    if (c.size() != 2 || c[0] < '1' || c[0] > '5' || c[1] < '1' || c[1] > '5') {
      error = "a cell that is not two digits 1 to 5";
      return false;
    }
    player.cells[i] = PlacementOf(c[0] - '0', c[1] - '0');
  }
  if (!UnescapeName(name, player.name) || player.name.size() > kRecordedNameLimit) {
    error = "a malformed name";
    return false;
  }
  return true;
}

}  // namespace

std::string EscapeName(std::string_view name) {
  std::string out;
  for (char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c > ' ' && c < 127 && c != '%') {
      out += ch;
    } else {
      out += '%';
      out += platform::HexDigit(c >> 4);
      out += platform::HexDigit(c & 15);
    }
  }
  return out;
}

bool UnescapeName(std::string_view text, std::string& name) {
  name.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '%') {
      if (i + 2 >= text.size()) return false;
      const int hi = platform::HexValue(text[i + 1]), lo = platform::HexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return false;
      name += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else if (c > ' ' && c < 127) {
      name += static_cast<char>(c);
    } else {
      return false;
    }
  }
  return true;
}

std::string FormatHistoryLine(const GameRecord& game) {
  std::string line(kHistoryLineMark);
  line += ' ' + FormatRecordTime(game.when);
  line += " deal=" + (game.deal > 0 ? std::to_string(game.deal) : std::string("-"));
  const std::array<std::uint8_t, 9> points = {game.table[0], game.table[1], game.table[2], game.table[3], game.table[4],
                                              game.table[5], game.table[6], game.table[7], game.table[8]};
  line += " table=" + Joined(points, [](std::uint8_t v) { return std::to_string(v); });
  line += " cards=" + Joined(game.cards, [](CardCode c) { return std::to_string(c); });
  for (std::size_t p = 0; p < 2; ++p) {
    const RecordedPlayer& player = game.players[p];
    line += " p" + std::to_string(p + 1) + "=" + std::string(PlayerKindName(player.kind));
    line += " total=" + std::to_string(player.total);
    line += " cells=" + Joined(player.cells, [](std::uint8_t c) {
              return std::string{static_cast<char>('0' + PlacementColumn(c)), static_cast<char>('0' + PlacementRow(c))};
            });
    line += " name=" + EscapeName(player.name);
  }
  return line;
}

bool ParseHistoryLine(std::string_view line, GameRecord& game, std::string& error) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::vector<std::string_view> parts = Split(line, ' ');
  if (parts.front() != kHistoryLineMark) {
    error = "not a game record of this version";
    return false;
  }
  if (parts.size() != 13) {
    error = "not 13 fields";
    return false;
  }
  GameRecord g;
  const std::optional<RecordTime> when = ParseRecordTime(parts[1]);
  if (!when) {
    error = "a malformed date and time";
    return false;
  }
  g.when = *when;
  std::string_view deal, table, cards;
  if (!Field(parts[2], "deal", deal) || !Field(parts[3], "table", table) || !Field(parts[4], "cards", cards)) {
    error = "the deal, table and cards are not in order";
    return false;
  }
  long value = 0;
  if (deal != "-") {
    if (!ParseCount(deal, 2147483647, value) || value < 1) {
      error = "a malformed deal number";
      return false;
    }
    g.deal = static_cast<std::int32_t>(value);
  }
  if (!ParseNumbers(table, 255, g.table.data(), 9)) {
    error = "not nine points from 0 to 255 in the table";
    return false;
  }
  if (!ParseNumbers(cards, 144, g.cards.data(), 25)) {
    error = "not 25 card codes";
    return false;
  }
  for (std::size_t p = 0; p < 2; ++p) {
    const std::string key = p == 0 ? "p1" : "p2";
    if (!ParsePlayer(parts, 5 + 4 * p, key, g.players[p], error)) return false;
    if (!CheckPlayerGame(g.Player(static_cast<int>(p)), error)) return false;
    if (GridTotal(g.cards, g.players[p].cells, g.table) != g.players[p].total) {
      error = "the total of " + key + " is not what its cells score";
      return false;
    }
  }
  game = std::move(g);
  return true;
}

std::vector<GameRecord> ReadHistoryText(std::string_view text, std::vector<std::string>& warnings) {
  std::vector<GameRecord> games;
  std::size_t number = 0;
  bool lastWasGame = false;  // the line before was a game read
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    GameRecord game;
    std::string error;
    const bool hintsLine = line.substr(0, kHintsLineMark.size() + 1) == std::string(kHintsLineMark) + " ";
    if (hintsLine) {
      // Hints belong to the game on the line just before.
      if (!lastWasGame) {
        warnings.push_back("line " + std::to_string(number) + ": hints of no game");
      } else if (!ParseHintsLine(line, games.back(), error)) {
        warnings.push_back("line " + std::to_string(number) + ": " + error);
      }
      lastWasGame = false;
    } else if (ParseHistoryLine(line, game, error)) {
      games.push_back(std::move(game));
      lastWasGame = true;
    } else {
      warnings.push_back("line " + std::to_string(number) + ": " + error);
      lastWasGame = false;
    }
  }
  return games;
}

std::optional<std::string> FormatHintsLine(const GameRecord& game) {
  std::string line(kHintsLineMark);
  for (std::size_t p = 0; p < 2; ++p) {
    if (game.players[p].hinted) line += " p" + std::to_string(p + 1);
  }
  if (line.size() == kHintsLineMark.size()) return std::nullopt;
  return line;
}

bool ParseHintsLine(std::string_view line, GameRecord& game, std::string& error) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::vector<std::string_view> parts = Split(line, ' ');
  if (parts.front() != kHintsLineMark) {
    error = "not a hints line of this version";
    return false;
  }
  std::array<bool, 2> hinted{};
  bool named = parts.size() > 1;
  for (std::size_t i = 1; i < parts.size() && named; ++i) {
    const std::size_t p = parts[i] == "p1" ? 0 : parts[i] == "p2" ? 1 : 2;
    named = p < 2 && !hinted[p];
    if (named) hinted[p] = true;
  }
  if (!named) {
    error = "a hints line that does not name p1, p2 or both once";
    return false;
  }
  for (std::size_t p = 0; p < 2; ++p) game.players[p].hinted = game.players[p].hinted || hinted[p];
  return true;
}

std::string HistoryAppendix(std::optional<char> last, const GameRecord& game) {
  std::string out = last && *last != '\n' ? "\n" : "";
  out += FormatHistoryLine(game);
  out += '\n';
  if (const std::optional<std::string> hints = FormatHintsLine(game)) out += *hints + '\n';
  return out;
}

std::string HistoryWithGame(std::string_view text, const GameRecord& game) {
  return std::string(text) + HistoryAppendix(text.empty() ? std::nullopt : std::optional<char>(text.back()), game);
}

}  // namespace quintgr

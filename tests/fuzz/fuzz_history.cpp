// SPDX-License-Identifier: MIT
// Fuzz target: the game history reader on an arbitrary file, and adding a
// game to it. Reading never fails as a whole; adding keeps every byte that
// was there and every game that could be read, and the new game reads back,
// its hints too.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/hands.h"
#include "game/history_line.h"

namespace {

quintgr::GameRecord NewGame() {
  quintgr::GameRecord g;
  g.when = {2026, 12, 24, 10, 0, 0};
  g.deal = 20261224;
  g.table = quintgr::kBuiltInScoreTable;
  g.cards = quintgr::CardsOfDeal(g.deal);
  for (std::size_t p = 0; p < 2; ++p) {
    g.players[p].name = p == 0 ? "Ann" : "Computer";
    for (std::size_t k = 0; k < 25; ++k) g.players[p].cells[k] = static_cast<std::uint8_t>((k + p * 5) % 25);
    g.players[p].total = quintgr::GridTotal(g.cards, g.players[p].cells, g.table);
  }
  g.players[0].hinted = true;  // its hints line goes with it
  return g;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> warnings;
  const std::vector<quintgr::GameRecord> before = quintgr::ReadHistoryText(text, warnings);
  for (const std::string& w : warnings) {
    if (w.rfind("line ", 0) != 0) __builtin_trap();
  }
  for (const quintgr::GameRecord& g : before) {
    std::string error;
    quintgr::GameRecord again;
    if (!quintgr::ParseHistoryLine(quintgr::FormatHistoryLine(g), again, error)) __builtin_trap();
  }
  const std::string after = quintgr::HistoryWithGame(text, NewGame());
  if (after.compare(0, text.size(), text) != 0) __builtin_trap();
  warnings.clear();
  const std::vector<quintgr::GameRecord> read = quintgr::ReadHistoryText(after, warnings);
  if (read.size() != before.size() + 1) __builtin_trap();
  if (quintgr::FormatHistoryLine(read.back()) != quintgr::FormatHistoryLine(NewGame())) __builtin_trap();
  if (!read.back().players[0].hinted || read.back().players[1].hinted) __builtin_trap();
  return 0;
}

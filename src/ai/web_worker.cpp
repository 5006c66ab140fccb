// SPDX-License-Identifier: MIT
// The engine's entry in the browser's Web Worker (web/ai_worker.js): the
// computer opponent built alone to WebAssembly, reached by two exported
// calls with plain bytes, so the page's game shares no memory with it.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "ai/computer_player.h"

namespace {

std::array<std::uint8_t, 10> TableFrom(const std::uint8_t* table) {
  std::array<std::uint8_t, 10> t{};
  std::copy(table, table + t.size(), t.begin());
  return t;
}

}  // namespace

extern "C" {

// Learns or loads the values for the points table (10 bytes); values holds
// the built-in table's values file, size bytes (0 when there is none). A
// missing or damaged file leaves the values to be learned, a few seconds.
// 1 when the file's values were taken, 0 when they were learned.
EMSCRIPTEN_KEEPALIVE int qg_ai_prepare(const std::uint8_t* table, const std::uint8_t* values, int size) {
  const bool provided =
      size > 0 && quintgr::ai::ProvideBuiltInValues(std::span(values, static_cast<std::size_t>(size)));
  quintgr::ai::PrepareComputer(TableFrom(table));
  return provided ? 1 : 0;
}

// The cell for card: board holds the grid as 25 bytes, column by column
// ([column - 1] * 5 + row - 1, 0 empty), dealt 53 bytes (dealt[i] for card
// i), table the 10 points; the seed comes in two 32-bit halves. Returns
// column * 8 + row.
EMSCRIPTEN_KEEPALIVE int qg_ai_choose(const std::uint8_t* board, int card, const std::uint8_t* dealt,
                                      const std::uint8_t* table, int level, int workPercent, std::uint32_t seedLow,
                                      std::uint32_t seedHigh) {
  quintgr::ai::Situation s;
  for (std::size_t c = 1; c <= 5; ++c) {
    for (std::size_t r = 1; r <= 5; ++r) s.board[c][r] = board[(c - 1) * 5 + (r - 1)];
  }
  s.card = static_cast<quintgr::ImageIndex>(card);
  for (std::size_t i = 0; i < s.dealt.size(); ++i) s.dealt[i] = dealt[i] != 0;
  s.table = TableFrom(table);
  quintgr::ai::ChoiceSettings settings;
  settings.level = static_cast<quintgr::ai::Level>(std::clamp(level, 0, 2));
  settings.workPercent = std::clamp(workPercent, 1, 100);
  settings.seed = static_cast<std::uint64_t>(seedHigh) << 32 | seedLow;
  const quintgr::ai::Cell cell = quintgr::ai::ChooseCell(s, settings);
  return cell.column * 8 + cell.row;
}

}  // extern "C"

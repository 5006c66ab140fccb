// SPDX-License-Identifier: MIT
// The computer's work in the browser: the page's Web Worker runs a second
// instance of the engine (src/ai/web_worker.cpp, web/ai_worker.js), so the
// page never freezes while it learns or searches. The program only posts the
// request and, waiting in short delays, looks for the answer: there is no
// shared memory and no thread in the game's own WebAssembly.
#include <array>

#include "backends/web/web_page.h"
#include "flow/computer_work.h"

namespace quintgr {

namespace {

ai::Cell Chosen;

}  // namespace

void BeginPreparing(const std::array<std::uint8_t, 10>& table, bool builtIn, const ai::LearnSettings&) {
  platform::web::ComputerPrepare(table.data(), builtIn);
}

void BeginChoosing(const ai::Situation& s, const ai::ChoiceSettings& settings) {
  std::array<std::uint8_t, 25> board{};
  for (std::size_t c = 1; c <= 5; ++c) {
    for (std::size_t r = 1; r <= 5; ++r) board[(c - 1) * 5 + (r - 1)] = static_cast<std::uint8_t>(s.board[c][r]);
  }
  std::array<std::uint8_t, 53> dealt{};
  for (std::size_t i = 0; i < dealt.size(); ++i) dealt[i] = s.dealt[i] ? 1 : 0;
  Chosen = {};
  platform::web::ComputerChoose(board.data(), s.card, dealt.data(), s.table.data(), static_cast<int>(settings.level),
                                settings.workPercent, settings.seed);
}

bool WorkDone() {
  int column = 0, row = 0;
  switch (platform::web::ComputerAnswer(column, row)) {
    case platform::web::WorkerState::Pending: return false;
    case platform::web::WorkerState::Done: Chosen = {column, row}; return true;
    case platform::web::WorkerState::Failed: Chosen = {}; return true;
  }
  return true;
}

// The page always waits in delays (ComputerThinksAside); there is nothing
// to block on here.
void AwaitWork() {}

ai::Cell WorkAnswer() { return Chosen; }

}  // namespace quintgr

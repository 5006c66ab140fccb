// SPDX-License-Identifier: MIT
// The computer's work in the browser: the page's Web Worker runs a second
// instance of the engine (src/ai/web_worker.cpp, web/ai_worker.js), so the
// page never freezes while it learns or searches. The program posts the
// request as the computer's message (ai/message.h) through the page's link
// to the worker (web/ai_link.js, which forwards the bytes) and, waiting in
// short delays, looks for the answer: there is no shared memory and no
// thread in the game's own WebAssembly.
#include <array>
#include <cstdint>
#include <vector>

#include "ai/message.h"
#include "flow/computer_work.h"

extern "C" {
// web/ai_link.js. what: 0 a choice, 1 a preparation, 2 the built-in table's
// preparation (the worker fetches its values file).
void qg_ai_post(const std::uint8_t* request, int size, int what);
// 0 pending, -1 failed, else the size of the answer copied to out.
int qg_ai_answer(std::uint8_t* out, int capacity);
}

namespace quintgr {

namespace {

ai::Cell Chosen;

void Post(const ai::Request& request, int what) {
  const std::vector<std::uint8_t> bytes = ai::EncodeRequest(request);
  Chosen = {};
  qg_ai_post(bytes.data(), static_cast<int>(bytes.size()), what);
}

}  // namespace

void BeginPreparing(const std::array<std::uint8_t, 10>& table, bool builtIn, const ai::LearnSettings& learn) {
  Post(ai::PrepareRequest{table, builtIn, learn}, builtIn ? 2 : 1);
}

void BeginChoosing(const ai::Situation& s, const ai::ChoiceSettings& settings) { Post(ai::ChooseRequest{s, settings}, 0); }

bool WorkDone() {
  std::array<std::uint8_t, 16> answer{};
  const int size = qg_ai_answer(answer.data(), static_cast<int>(answer.size()));
  if (size == 0) return false;
  // A failed work, or an answer that is not one, leaves no cell: the turn
  // takes the first empty one.
  Chosen = size < 0 ? ai::Cell{} : ai::DecodeAnswer(std::span(answer.data(), static_cast<std::size_t>(size)))
                                        .value_or(ai::Cell{});
  return true;
}

// The page always waits in delays (ComputerThinksAside); there is nothing
// to block on here.
void AwaitWork() {}

ai::Cell WorkAnswer() { return Chosen; }

}  // namespace quintgr

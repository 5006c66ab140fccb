// SPDX-License-Identifier: MIT
// The engine's entry in the browser's Web Worker (web/ai_worker.js): the
// computer opponent built alone to WebAssembly, reached by one exported call
// with the bytes of a request (ai/message.h), so the page's game shares no
// memory with it and no JavaScript knows the messages' layout.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "ai/computer_player.h"
#include "ai/message.h"

extern "C" {

// Serves the request of size bytes and writes its answer (at most 16 bytes)
// to answer; returns the answer's size, 0 when the request is refused.
// values holds the built-in table's values file, valuesSize bytes (0 when
// there is none), for a preparation: a missing or damaged file leaves the
// values to be learned, a few seconds. *provided tells whether the file's
// values were taken.
EMSCRIPTEN_KEEPALIVE int qg_ai_serve(const std::uint8_t* request, int size, const std::uint8_t* values,
                                     int valuesSize, std::uint8_t* answer, int* provided) {
  namespace ai = quintgr::ai;
  *provided = 0;
  const auto decoded = ai::DecodeRequest(std::span(request, static_cast<std::size_t>(std::max(size, 0))));
  if (!decoded) return 0;
  ai::Cell cell;
  if (const auto* p = std::get_if<ai::PrepareRequest>(&*decoded)) {
    if (p->builtIn && valuesSize > 0 &&
        ai::ProvideBuiltInValues(std::span(values, static_cast<std::size_t>(valuesSize)))) {
      *provided = 1;
    }
    // Cached per table: cheap when the table was prepared before.
    ai::PrepareComputer(p->table);
  } else {
    const auto& c = std::get<ai::ChooseRequest>(*decoded);
    cell = ai::ChooseCell(c.situation, c.settings);
  }
  const std::vector<std::uint8_t> bytes = ai::EncodeAnswer(cell);
  std::copy(bytes.begin(), bytes.end(), answer);
  return static_cast<int>(bytes.size());
}

}  // extern "C"

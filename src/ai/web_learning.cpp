// SPDX-License-Identifier: MIT
// Learning a changed points table in the browser over several Web Workers
// (web/ai_worker.js), with the same values as the desktop's LearnValues. One
// worker leads: it holds the learning (qg_ai_learn_*), gives each round's
// weights and step sizes to the workers, which each play some of the round's
// learners (qg_ai_learner_*, the leader too), takes their results back into
// its slots, merges them, and at the end keeps the values for the table, as
// PrepareComputer would have. Weights are floats, visits 16-bit counts, all
// LearnedWeightCount() long.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "ai/computer_player.h"
#include "ai/message.h"
#include "ai/values.h"

namespace {

using quintgr::ai::LearnerResult;

quintgr::PointsTable leading{};
quintgr::ai::Learning learning;
std::vector<float> steps;
std::vector<LearnerResult> slots;

// The learner this worker played last.
LearnerResult played;
std::vector<float> playedSteps;

quintgr::PointsTable TableOf(const std::uint8_t* table) {
  quintgr::PointsTable t{};
  std::copy(table, table + t.size(), t.begin());
  return t;
}

}  // namespace

extern "C" {

// Whether the request (size bytes, ai/message.h) is a preparation whose
// values must be learned: not the built-in table with its values file (values,
// valuesSize bytes), which this takes in. Then its table goes to table (10
// bytes) and the caller learns it here before serving the request.
EMSCRIPTEN_KEEPALIVE int qg_ai_to_learn(const std::uint8_t* request, int size, const std::uint8_t* values,
                                        int valuesSize, std::uint8_t* table) {
  namespace ai = quintgr::ai;
  const auto decoded = ai::DecodeRequest(std::span(request, static_cast<std::size_t>(std::max(size, 0))));
  const auto* p = decoded ? std::get_if<ai::PrepareRequest>(&*decoded) : nullptr;
  if (p == nullptr) return 0;
  if (p->builtIn && valuesSize > 0 &&
      ai::ProvideBuiltInValues(std::span(values, static_cast<std::size_t>(valuesSize)))) {
    return 0;
  }
  std::copy(p->table.begin(), p->table.end(), table);
  return 1;
}

// The number of weights of every array below.
EMSCRIPTEN_KEEPALIVE int qg_ai_learn_count() { return static_cast<int>(quintgr::ai::LearnedWeightCount()); }

// Starts learning the table (10 bytes) with the game's own effort. Returns
// the rounds to play; qg_ai_learn_games the deals of each learner.
EMSCRIPTEN_KEEPALIVE int qg_ai_learn_start(const std::uint8_t* table) {
  leading = TableOf(table);
  learning = quintgr::ai::StartLearning(leading, quintgr::ai::DefaultLearning());
  slots.assign(quintgr::ai::kLearnersPerRound, {});
  return learning.rounds;
}
EMSCRIPTEN_KEEPALIVE int qg_ai_learn_games() { return learning.gamesPerLearner; }

// The next round's weights (returned) and step sizes (qg_ai_learn_steps).
EMSCRIPTEN_KEEPALIVE const float* qg_ai_learn_round() {
  steps = quintgr::ai::RoundSteps(learning);
  return learning.weights.data();
}
EMSCRIPTEN_KEEPALIVE const float* qg_ai_learn_steps() { return steps.data(); }

// Where learner k's result of this round goes: its weights (returned) and
// visits (qg_ai_learn_slot_visits), for the caller to fill.
EMSCRIPTEN_KEEPALIVE float* qg_ai_learn_slot(int k) {
  LearnerResult& slot = slots[static_cast<std::size_t>(k)];
  slot.weights.resize(quintgr::ai::LearnedWeightCount());
  slot.visits.resize(quintgr::ai::LearnedWeightCount());
  return slot.weights.data();
}
EMSCRIPTEN_KEEPALIVE std::uint16_t* qg_ai_learn_slot_visits(int k) {
  return slots[static_cast<std::size_t>(k)].visits.data();
}
// Merges the round's learners. 1 when that was the last round: the values are
// then kept for the table, and ChooseCell plays on them.
EMSCRIPTEN_KEEPALIVE int qg_ai_learn_merge() {
  quintgr::ai::MergeRound(learning, slots, 1);
  if (learning.round < learning.rounds) return 0;
  quintgr::ai::ProvideLearnedValues(leading, std::move(learning.weights));
  learning = {};
  steps = {};
  slots = {};
  played = {};
  return 1;
}

// For any worker: room for a round's weights (returned) and step sizes
// (qg_ai_learner_steps), filled by the caller, then qg_ai_learner_play.
EMSCRIPTEN_KEEPALIVE float* qg_ai_learner_weights() {
  played.weights.resize(quintgr::ai::LearnedWeightCount());
  return played.weights.data();
}
EMSCRIPTEN_KEEPALIVE float* qg_ai_learner_steps() {
  playedSteps.resize(quintgr::ai::LearnedWeightCount());
  return playedSteps.data();
}
// Plays learner k of the round on the weights and steps given; its result is
// in qg_ai_learner_weights and qg_ai_learner_visits.
EMSCRIPTEN_KEEPALIVE void qg_ai_learner_play(const std::uint8_t* table, int round, int k, int games) {
  quintgr::ai::PlayLearner(TableOf(table), round, k, games, playedSteps, played);
}
EMSCRIPTEN_KEEPALIVE const std::uint16_t* qg_ai_learner_visits() { return played.visits.data(); }

}  // extern "C"

// SPDX-License-Identifier: MIT
// Learning a changed points table in several Web Workers at once, loaded by
// ai_worker.js (importScripts). The computer's worker leads: it starts one
// helper worker per further core (at most 8 workers in all), and every round
// gives each worker some of the round's eight learners with the round's
// weights and step sizes; each plays its learners' deals in its own engine and
// sends back their weights and visits; the leader merges them in learner order
// (src/ai/web_learning.cpp), so the values are exactly the desktop's for the
// same table. A helper that cannot be started or fails leaves its learners to
// the leader: slower, the same values.
//
// A helper is this same worker script with the name 'learner'; it hears
//   {learn: {table, round, games, learners: [k...], weights, steps}}
// and answers {learned: [{k, weights, visits}...]} or {failed: text}.
/* exported learnInWorkers, serveLearner */
'use strict';

const LEARN_WORKERS_AT_MOST = 8;

function heapCopyIn(engine, bytes) {
  const p = engine._malloc(Math.max(1, bytes.length));
  engine.HEAPU8.set(bytes, p);
  return p;
}

// Plays learner k of a round in this worker's engine; its weights and visits
// as copies.
function playLearner(engine, table, round, k, games, weights, steps) {
  const count = engine._qg_ai_learn_count();
  // A call may grow the engine's memory, which renews its HEAP views: each
  // view is taken after the call.
  const at = engine._qg_ai_learner_weights() >> 2;
  engine.HEAPF32.set(weights, at);
  const stepsAt = engine._qg_ai_learner_steps() >> 2;
  engine.HEAPF32.set(steps, stepsAt);
  const t = heapCopyIn(engine, table);
  engine._qg_ai_learner_play(t, round, k, games);
  engine._free(t);
  const w = engine._qg_ai_learner_weights() >> 2;
  const v = engine._qg_ai_learner_visits() >> 1;
  return {k, weights: engine.HEAPF32.slice(w, w + count), visits: engine.HEAPU16.slice(v, v + count)};
}

// In a helper: one round's share.
function serveLearner(engine, message) {
  try {
    const m = message.learn;
    const learned = m.learners.map((k) => playLearner(engine, m.table, m.round, k, m.games, m.weights, m.steps));
    const buffers = [];
    for (const r of learned) buffers.push(r.weights.buffer, r.visits.buffer);
    postMessage({learned}, buffers);
  } catch (e) {
    postMessage({failed: String((e && e.message) || e)});
  }
}

function startHelper() {
  const worker = new Worker('ai_worker.js', {name: 'learner'});
  const helper = {worker, pending: null, dead: false};
  worker.onmessage = (e) => {
    const p = helper.pending;
    helper.pending = null;
    if (!p) return;
    if (e.data.learned) p.resolve(e.data.learned);
    else p.reject(new Error(e.data.failed || 'no answer'));
  };
  worker.onerror = (e) => {
    e.preventDefault();
    helper.dead = true;
    const p = helper.pending;
    helper.pending = null;
    if (p) p.reject(new Error(e.message || 'the helper stopped'));
  };
  return helper;
}

function ask(helper, message) {
  return new Promise((resolve, reject) => {
    if (helper.dead) {
      reject(new Error('the helper stopped'));
      return;
    }
    helper.pending = {resolve, reject};
    helper.worker.postMessage(message);
  });
}

// Learns table (10 points) and leaves its values in the leader's engine, for
// the computer's next choices. progress(round, rounds) after each round.
async function learnInWorkers(engine, table, progress) {
  const cores = Math.max(1, Math.min(LEARN_WORKERS_AT_MOST, navigator.hardwareConcurrency || 1));
  const helpers = [];
  try {
    for (let i = 1; i < cores; ++i) helpers.push(startHelper());
  } catch (e) {
    console.info('quintgr: learning in ' + (helpers.length + 1) + ' worker(s): ' + ((e && e.message) || e));
  }
  const count = engine._qg_ai_learn_count();
  const t = heapCopyIn(engine, table);
  const rounds = engine._qg_ai_learn_start(t);
  engine._free(t);
  const games = engine._qg_ai_learn_games();
  const learners = [...Array(8).keys()];
  if (progress) progress(0, rounds);
  try {
    for (let round = 0; round < rounds; ++round) {
      const w = engine._qg_ai_learn_round() >> 2;
      const weights = engine.HEAPF32.slice(w, w + count);
      const s = engine._qg_ai_learn_steps() >> 2;
      const steps = engine.HEAPF32.slice(s, s + count);
      // Learner k goes to worker k mod the workers, the leader being worker 0.
      const workers = helpers.length + 1;
      const share = (i) => learners.filter((k) => k % workers === i);
      const asked = helpers.map((h, i) =>
        ask(h, {learn: {table, round, games, learners: share(i + 1), weights, steps}})
          .catch(() => share(i + 1).map((k) => playLearner(engine, table, round, k, games, weights, steps))));
      const results = share(0).map((k) => playLearner(engine, table, round, k, games, weights, steps));
      for (const more of await Promise.all(asked)) results.push(...more);
      for (const r of results) {
        const at = engine._qg_ai_learn_slot(r.k) >> 2;
        engine.HEAPF32.set(r.weights, at);
        engine.HEAPU16.set(r.visits, engine._qg_ai_learn_slot_visits(r.k) >> 1);
      }
      engine._qg_ai_learn_merge();
      if (progress) progress(round + 1, rounds);
    }
  } finally {
    for (const h of helpers) h.worker.terminate();
  }
}

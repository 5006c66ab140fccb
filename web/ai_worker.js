// SPDX-License-Identifier: MIT
// The computer opponent's search, off the page's main thread: a second
// instance of the engine (quintgr-ai.js and .wasm), sharing no memory with
// the game, so any static server will do. The game's link (ai_link.js)
// sends {request: bytes, values: whether the request wants the values file}
// and hears back {answer: bytes} or {failed: text, file: the file missing, if
// that is why}; while a points table is learned {learning: [round, rounds]}
// after each round, and {missingValues: reason} first when it is the built-in
// table because its values file could not be had. The bytes are the
// computer's messages (src/ai/message.h), handed to the engine as they
// are. The built-in table's line values come as the data file
// quintgr.values, fetched only here, only when the computer plays; any other
// table is learned in several workers at once (ai_learn.js), this one leading.
//
// The same worker, started apart by the page, works out the review of a
// game (see review() below).
//
// A classic worker script (importScripts), like the service worker. Named
// 'learner', it is one of those helpers instead.
/* global learnInWorkers, serveLearner */
'use strict';

// A file of the computer that cannot be had: named to the page, with the
// reason in words (the server's answer), never the runtime's own text.
class MissingFile extends Error {
  constructor(file, reason) {
    super(file + ': ' + reason);
    this.file = file;
    this.reason = reason;
  }
}
const answered = (response) => 'the server answered ' + response.status + ' ' + response.statusText;
async function fetchOk(file) {
  let response;
  try {
    response = await fetch(file);
  } catch (e) {
    throw new MissingFile(file, 'the server did not answer');
  }
  if (!response.ok) throw new MissingFile(file, answered(response));
  return response;
}
const tellMissing = (e) => postMessage({failed: e.reason, file: e.file});

for (const script of ['quintgr-ai.js', 'ai_learn.js']) {
  try {
    importScripts(script);
  } catch (e) {
    tellMissing(new MissingFile(script, 'it is missing or unreadable'));
    throw e;
  }
}

let engine = null;
let values = null;  // the values file's bytes once fetched (empty when it cannot be had)
let valuesMissing = '';  // why not, in words

async function valuesFile() {
  if (values) return values;
  try {
    values = new Uint8Array(await (await fetchOk('quintgr.values')).arrayBuffer());
  } catch (e) {
    // Without the file the values are learned here, which takes a few seconds.
    valuesMissing = e.reason || 'it could not be read';
    console.warn('quintgr: cannot fetch quintgr.values (' + valuesMissing + '); learning the values instead');
    values = new Uint8Array(0);
  }
  return values;
}

function copyIn(bytes) {
  const p = engine._malloc(Math.max(1, bytes.length));
  engine.HEAPU8.set(bytes, p);
  return p;
}

function serve(request, file) {
  const r = copyIn(request);
  const v = copyIn(file);
  const out = engine._malloc(16 + 4);
  try {
    const size = engine._qg_ai_serve(r, request.length, v, file.length, out, out + 16);
    if (size <= 0) throw new Error('the engine refused the request');
    if (file.length && !engine.HEAP32[(out + 16) >> 2]) {
      console.warn('quintgr: quintgr.values is damaged or of another version; the values were learned');
    }
    return engine.HEAPU8.slice(out, out + size);
  } finally {
    engine._free(r);
    engine._free(v);
    engine._free(out);
  }
}

// The points table of a preparation whose values must be learned, or null
// (a choice, the built-in table with its values file, a table learned before).
const learned = new Set();
function toLearn(request, file) {
  const r = copyIn(request);
  const v = copyIn(file);
  const out = engine._malloc(10);
  try {
    if (!engine._qg_ai_to_learn(r, request.length, v, file.length, out)) return null;
    const table = engine.HEAPU8.slice(out, out + 10);
    return learned.has(table.join(',')) ? null : table;
  } finally {
    engine._free(r);
    engine._free(v);
    engine._free(out);
  }
}

async function handle(message) {
  try {
    const file = message.values ? await valuesFile() : new Uint8Array(0);
    const table = toLearn(message.request, file);
    if (table) {
      if (message.values) postMessage({missingValues: valuesMissing || 'it is damaged or of another version'});
      await learnInWorkers(engine, table, (round, rounds) => postMessage({learning: [round, rounds]}));
      learned.add(table.join(','));
    }
    postMessage({answer: serve(message.request, file)});
  } catch (e) {
    postMessage({failed: String((e && e.message) || e)});
  }
}

// The review of a game (review.js): {review: code} is answered by
// {reviewStart: [name, [card, column, row] x 25]}, then after each card
// {reviewCard: [k, line, column, row]} (the review's line, the computer's
// cell), then {reviewText: text}; a code that is none by {reviewFailed: why}.
function reviewText(call, capacity) {
  const out = engine._malloc(capacity);
  try {
    const n = call(out, capacity);
    return [n >= 0, new TextDecoder().decode(engine.HEAPU8.slice(out, out + Math.abs(n)))];
  } finally {
    engine._free(out);
  }
}

async function review(code) {
  try {
    await reviewGame(code);
  } catch (e) {
    postMessage({reviewFailed: String((e && e.message) || e)});
  }
}

async function reviewGame(code) {
  const file = await valuesFile();
  const bytes = new TextEncoder().encode(code);
  const c = copyIn(bytes);
  const v = copyIn(file);
  let begun;
  try {
    begun = reviewText((out, cap) => engine._qg_ai_review_begin(c, bytes.length, v, file.length, out, cap), 8192);
  } finally {
    engine._free(c);
    engine._free(v);
  }
  if (!begun[0]) {
    postMessage({reviewFailed: begun[1]});
    return;
  }
  const lines = begun[1].split('\n');
  postMessage({reviewStart: [lines[0], lines.slice(1, 26).map((l) => l.split('\t'))]});
  for (let k = 1; k <= 25; ++k) {
    const [, text] = reviewText((out, cap) => engine._qg_ai_review_card(k, out, cap), 256);
    const parts = text.split('\t');
    postMessage({reviewCard: [k, parts[0], Number(parts[1]), Number(parts[2])]});
  }
  postMessage({reviewText: reviewText((out, cap) => engine._qg_ai_review_text(out, cap), 16384)[1]});
}

// Messages are handled one at a time, in order, once the engine is ready.
let busy = Promise.resolve();
// The engine's wasm is fetched here, so that a missing one is told by the
// server's answer; the engine waits for it.
const ready = new Promise((resolve, reject) => {
  QuintgrAi({
    instantiateWasm: (imports, receive) => {
      fetchOk('quintgr-ai.wasm')
        .then((response) => response.arrayBuffer())
        .then((bytes) => WebAssembly.instantiate(bytes, imports).catch(() => {
          throw new MissingFile('quintgr-ai.wasm', 'it is damaged');
        }))
        .then((result) => receive(result.instance, result.module), (e) => {
          tellMissing(e);
          reject(e);
        });
      return {};
    },
  }).then((m) => {
    engine = m;
    resolve();
  }, reject);
});
ready.catch(() => {});  // told above
onmessage = (e) => {
  busy = busy.then(() => ready).then(() => (self.name === 'learner' ? serveLearner(engine, e.data)
    : e.data.review ? review(e.data.review) : handle(e.data)))
    .catch(() => {});  // the page was told
};

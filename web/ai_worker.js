// SPDX-License-Identifier: MIT
// The computer opponent's search, off the page's main thread: a second
// instance of the engine (quintgr-ai.js and .wasm), sharing no memory with
// the game, so any static server will do. The game (web_page.cpp) sends
//   {prepare: [10 points], builtIn}  learn or load the values for a points table
//   {choose: {board, card, dealt, table, level, work, seedLow, seedHigh}}
// and hears back {prepared: true} or {cell: [column, row]}, or {failed: text}.
// The built-in table's line values come as the data file quintgr.values,
// fetched only here, only when the computer plays.
'use strict';

importScripts('quintgr-ai.js', 'ai_learn.js');

let engine = null;
const queue = [];

function copyIn(bytes) {
  const p = engine._malloc(Math.max(1, bytes.length));
  engine.HEAPU8.set(bytes, p);
  return p;
}

async function prepare(table, builtIn) {
  let values = new Uint8Array(0);
  if (builtIn) {
    try {
      const response = await fetch('quintgr.values');
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      values = new Uint8Array(await response.arrayBuffer());
    } catch (e) {
      // Without the file the values are learned here, which takes a few seconds.
      console.warn('quintgr: cannot fetch quintgr.values (' + (e.message || e) + '); learning the values instead');
    }
  }
  if (!builtIn) await learnInWorkers(engine, Uint8Array.from(table), null);
  const t = copyIn(Uint8Array.from(table));
  const v = copyIn(values);
  const provided = engine._qg_ai_prepare(t, v, values.length);
  engine._free(t);
  engine._free(v);
  if (values.length && !provided) console.warn('quintgr: quintgr.values is damaged or of another version; the values were learned');
}

function choose(c) {
  const board = copyIn(Uint8Array.from(c.board));
  const dealt = copyIn(Uint8Array.from(c.dealt));
  const table = copyIn(Uint8Array.from(c.table));
  const cell = engine._qg_ai_choose(board, c.card, dealt, table, c.level, c.work, c.seedLow >>> 0, c.seedHigh >>> 0);
  engine._free(board);
  engine._free(dealt);
  engine._free(table);
  return [Math.floor(cell / 8), cell % 8];
}

async function handle(message) {
  try {
    if (message.prepare) {
      await prepare(message.prepare, message.builtIn);
      postMessage({prepared: true});
    } else if (message.choose) {
      postMessage({cell: choose(message.choose)});
    }
  } catch (e) {
    postMessage({failed: String(e && e.message || e)});
  }
}

// Messages are handled one at a time, in order, once the engine is ready.
let busy = Promise.resolve();
onmessage = (e) => {
  busy = busy.then(() => ready).then(() => (self.name === 'learner' ? serveLearner(engine, e.data) : handle(e.data)));
};
const ready = QuintgrAi().then((m) => { engine = m; }, (e) => {
  postMessage({failed: 'the engine quintgr-ai.wasm could not be loaded (' + (e && e.message || e) + ')'});
  throw e;
});

// SPDX-License-Identifier: MIT
// The link from the game to the computer's Web Worker (ai_worker.js), an
// emscripten JavaScript library (--js-library) linked into quintgr.js and
// called from src/flow/computer_work_web.cpp. It forwards the bytes of the
// computer's messages (src/ai/message.h) both ways and knows nothing of
// their layout. One request at a time; the worker starts at the first.
// While the worker learns a points table it tells each round, which the page
// shows as a progress line.
//
// For the benchmark, the canvas #screen carries data-think-ms (how long
// each choice took, answered) and data-answered-at (when each came, in
// performance.now() milliseconds).
mergeInto(LibraryManager.library, {
  $qgAi: {
    worker: null, started: false, state: 1, choosing: false, answer: null, postedAt: 0, thinkMs: [], answeredAt: [],
  },

  // Posts size bytes of request. what: 0 a choice, 1 a preparation, 2 the
  // built-in points table's preparation, for which the worker fetches the
  // values file quintgr.values.
  qg_ai_post__deps: ['$qgAi'],
  qg_ai_post: function (request, size, what) {
    const ai = qgAi;
    // The page words it (loader.js): the file as the player knows it, never
    // the runtime's text, which goes to the console.
    const failed = (why, file) => {
      if (ai.state === -1) return;
      ai.state = -1;
      console.error('quintgr: the computer cannot play: ' + (file ? file + ': ' : '') + why);
      if (Module.page) Module.page.computerFailed(file, why);
    };
    if (!ai.started) {
      ai.started = true;
      try {
        ai.worker = new Worker('ai_worker.js');
        ai.worker.onmessage = (e) => {
          const m = e.data;
          if (m.failed) {
            failed(m.failed, m.file);
            return;
          }
          if (m.missingValues) {
            if (Module.page) Module.page.computerFailed('quintgr.values', m.missingValues);
            return;
          }
          // A points table being learned: round of rounds, for the progress line.
          if (m.learning) {
            if (Module.page) Module.page.learning(m.learning[0], m.learning[1]);
            return;
          }
          ai.answer = m.answer;
          ai.state = 1;
          const now = performance.now();
          if (ai.choosing) {
            ai.thinkMs.push(now - ai.postedAt);
            ai.answeredAt.push(now);
            const canvas = document.getElementById('screen');
            if (canvas) {
              canvas.dataset.thinkMs = ai.thinkMs.join(' ');
              canvas.dataset.answeredAt = ai.answeredAt.join(' ');
            }
          }
        };
        ai.worker.onerror = (e) => {
          e.preventDefault();
          failed('it is missing or unreadable', 'ai_worker.js');
        };
      } catch (e) {
        ai.worker = null;
      }
    }
    if (!ai.worker) {
      failed('this browser has no Web Workers', null);
      return;
    }
    if (ai.state === -1) return;
    ai.state = 0;
    ai.answer = null;
    ai.choosing = what === 0;
    ai.postedAt = performance.now();
    ai.worker.postMessage({request: HEAPU8.slice(request, request + size), values: what === 2});
  },

  // 0 while the request is pending, -1 when it failed, else the answer's
  // size, its bytes (at most capacity) copied to out.
  qg_ai_answer__deps: ['$qgAi'],
  qg_ai_answer: function (out, capacity) {
    const ai = qgAi;
    if (!ai.started || ai.state === -1) return -1;
    if (ai.state === 0) return 0;
    const answer = ai.answer || new Uint8Array(0);
    if (answer.length === 0 || answer.length > capacity) return -1;
    HEAPU8.set(answer, out);
    return answer.length;
  },
});

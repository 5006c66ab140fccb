// SPDX-License-Identifier: MIT
// Loading the program, and saying so on the page when it cannot be loaded.
//
// The loading line shows at once. The program (quintgr.wasm), the deck
// (cards.tpg) and the points file (quintgr.ini) are fetched side by side,
// then the module quintgr.js starts the program. The page hands the program
// one object, its module option `page`: what the page's link (page_lib.js,
// ai_link.js) calls, among it fetched(), from which the program takes the
// two data files (quintgr.ini being the points the player chose, points.js).
// A progress line counts the program's bytes while it loads, and the rounds
// while the computer learns a points table. A file that cannot be fetched,
// the computer's too, is named on the page as the player knows it, with the
// server's answer and what still works, never the runtime's own text;
// opened from file://, where a browser fetches nothing, file_page.js says to
// serve the folder over http instead. The service worker (sw.js) keeps the
// site for offline play; a new build waiting is offered below the picture.
//
// The page's entry module: it imports the other page scripts.
import {isMuted, mute, toggleFullscreen} from './controls.js';
import {asking, typingInPage} from './phone.js';
import {belowPicture} from './challenges.js';
import {showStats} from './review.js';
import {attachGame} from './keys.js';
import {attachPoints, pointsSource} from './points.js';

const $ = (id) => document.getElementById(id);
// The points file the program reads as quintgr.ini (points.js): a file of the
// site, or the player's own, kept in this browser.
const points = pointsSource();
const DATA_FILES = ['cards.tpg', ...(points.file ? [points.file] : [])];

// --- Messages ----------------------------------------------------------

const status = (text, isError) => {
  const line = $('status');
  line.textContent = text;
  line.classList.toggle('error', !!isError);
  line.hidden = !text;
};

// A message over the picture for a failure the game cannot get past.
// parts: strings, and {code: text} for file names and commands.
let failed = false;
const fail = (...parts) => {
  const box = $('message');
  const p = document.createElement('p');
  for (const part of parts) {
    if (typeof part === 'string') {
      p.appendChild(document.createTextNode(part));
    } else {
      const code = document.createElement('code');
      code.textContent = part.code;
      p.appendChild(code);
    }
  }
  box.replaceChildren(p);
  box.hidden = false;
  failed = true;
  status('Quintagridell cannot start.', true);
};

const why = (error) => (error && error.message) || String(error);

// The progress line below the status: the program's bytes while it loads, the
// computer's learning of a points table.
const progress = (text) => {
  const line = $('progress');
  line.textContent = text;
  line.hidden = !text;
};
const kb = (bytes) => Math.round(bytes / 1024) + ' KB';

// The wasm's response with its bytes counted as they come, for the progress
// line; the build writes its size into the page (web/page_size.cmake), as a
// server that compresses it does not send it.
function counted(response) {
  if (!response.body || typeof TransformStream !== 'function') return response;
  const total = Number(document.documentElement.dataset.wasmBytes) || 0;
  let received = 0;
  const counter = new TransformStream({
    transform(chunk, controller) {
      received += chunk.byteLength;
      progress('Loading the game: ' + (total >= received ? kb(received) + ' of ' + kb(total) : kb(received)));
      controller.enqueue(chunk);
    },
    flush() {
      progress('');
    },
  });
  return new Response(response.body.pipeThrough(counter),
                      {status: response.status, statusText: response.statusText, headers: {'Content-Type': 'application/wasm'}});
}

// --- Fetching side by side ---------------------------------------------

// name -> promise of a Response that is ok, rejected with the reason in
// words (the server's answer), never the runtime's own text.
const fetches = {};
function fetchFile(name) {
  if (!fetches[name]) {
    fetches[name] = fetch(name).then((response) => {
      if (!response.ok) throw new Error('the server answered ' + response.status + ' ' + response.statusText);
      return response;
    }, (error) => {
      console.warn('quintgr: fetching ' + name + ': ' + why(error));
      throw new Error('the server did not answer');
    });
    fetches[name].catch(() => {});  // told where it is used, not as an unhandled rejection
  }
  return fetches[name];
}
const wasm = fetchFile('quintgr.wasm').then(counted);
wasm.catch(() => {});
for (const name of DATA_FILES) fetchFile(name);

// The files as the player knows them, and what still works without each.
const KEPT = ' Your high scores and games stay kept in this browser.';
const FILES = {
  'quintgr.wasm': ['The game', 'Nothing can be played until it is back in the folder of this page.' + KEPT],
  'quintgr.js': ['The game', 'Nothing can be played until it is back in the folder of this page.' + KEPT],
  'cards.tpg': ['The deck of cards', 'The game cannot deal without it: nothing can be played until it is back ' +
                'in the folder of this page.' + KEPT],
};

const reported = {};
function missing(name, error) {
  if (reported[name]) return;
  reported[name] = true;
  if (name === 'quintgr.ini' || name === 'american.ini') {
    status((name === 'american.ini' ? 'The American points ' : 'The points file ') + name +
           ' could not be loaded: ' + why(error) + '. The game plays with its built-in points (press a key to go on).', true);
    return;
  }
  const [what, still] = FILES[name] || ['The file', 'It belongs in the folder of this page.'];
  fail(what + ' ', {code: name}, ' could not be loaded: ' + why(error) + '. ' + still);
}

// The computer's files (ai_link.js tells them): it plays on without them.
const COMPUTER_FILES = {
  'ai_worker.js': "The computer's program", 'ai_learn.js': "The computer's program",
  'quintgr-ai.js': "The computer's engine", 'quintgr-ai.wasm': "The computer's engine",
};
function computerFailed(file, reason) {
  if (file === 'quintgr.values') {
    status("The computer's values quintgr.values could not be loaded: " + reason + '. ' +
           'It learns the points itself, a few seconds, and may play otherwise than on the desktop.', true);
    return;
  }
  const cannot = 'The computer cannot think: it places each card in the first free cell of its grid. ' +
                 'A game between two players plays as always.';
  if (file in COMPUTER_FILES) {
    status(COMPUTER_FILES[file] + ' ' + file + ' could not be loaded: ' + reason + '. ' + cannot, true);
  } else {
    status('The computer stopped with an error. ' + cannot, true);
  }
}

// --- The program ---------------------------------------------------------

// The program's end (exit) unwinds the WebAssembly stack by throwing; that
// is no error of the page.
const isExit = (e) => e && e.name === 'ExitStatus';
window.addEventListener('error', (e) => { if (isExit(e.error)) e.preventDefault(); });
window.addEventListener('unhandledrejection', (e) => { if (isExit(e.reason)) e.preventDefault(); });
$('screen').addEventListener('contextmenu', (e) => e.preventDefault());

// What the program's side of the page calls (page_lib.js, ai_link.js).
let saving = Promise.resolve();  // the last store of the high scores
let learningSince = 0;
const page = {
  status,
  computerFailed,
  // The computer's worker has learned round of rounds of a points table.
  learning: (round, rounds) => {
    const canvas = $('screen');
    canvas.dataset.learned = round + '/' + rounds;
    // For the benchmark: how long the rounds took.
    if (round === 0) learningSince = performance.now();
    if (round === rounds) canvas.dataset.learnedMs = String(Math.round(performance.now() - learningSince));
    progress(round < rounds ? 'The computer is learning these points: ' + Math.round(100 * round / rounds) + ' %' : '');
  },
  // Bytes of a data file for the program, or null when it cannot be had.
  // quintgr.ini is the points chosen (points.js).
  fetched: (name) => {
    if (name === 'quintgr.ini') {
      if (points.note) status(points.note, true);
      if (points.bytes) return Promise.resolve(points.bytes);
      name = points.file;
    }
    return fetchFile(name)
      .then((response) => response.arrayBuffer())
      .then((buffer) => new Uint8Array(buffer), (error) => {
        missing(name, error);
        return null;
      });
  },
  // The program has started: the loading line gives way to the controls.
  started: () => {
    if (!$('status').classList.contains('error')) status('');
  },
  storing: (promise) => { saving = promise; },
  muted: isMuted,
  mute,
  toggleFullscreen,
  asking,
  typingInPage,
  // The program's texts below the picture: the players' record apart.
  belowPicture: (kind, text) => (kind === 'stats' ? showStats(text) : belowPicture(kind, text)),
};

const options = {
  page,
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  instantiateWasm: (imports, receive) => {
    wasm.then((response) => {
      const fallback = () => response.clone().arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports));
      const streamed = WebAssembly.instantiateStreaming
        ? WebAssembly.instantiateStreaming(response.clone(), imports).catch(fallback)
        : fallback();
      return streamed;
    }).then((result) => receive(result.instance, result.module), (error) => {
      // A response that came but does not compile is a damaged file.
      missing('quintgr.wasm', error instanceof WebAssembly.CompileError || error instanceof WebAssembly.LinkError
        ? new Error('it is damaged or of another build') : error);
    });
    return {};
  },
  // The runtime's own words go to the console only.
  onAbort: (what) => {
    console.error('quintgr: the game stopped: ' + what);
    fail('The game stopped with an error and cannot go on. Reload the page to start again.' + KEPT);
  },
  onExit: () => {
    // The high scores are stored before the page offers a new run.
    saving.finally(() => {
      $('screen').dataset.ended = 'true';
      if (failed) return;  // the message stays; a reload tries again
      asking(0);
      document.body.classList.add('ended');
      const again = (e) => {
        if (e.type === 'keydown' && typingInPage()) return;
        window.location.reload();
      };
      // A key still held from the last answer does not start the new run.
      setTimeout(() => {
        window.addEventListener('keydown', again);
        $('ended').addEventListener('pointerup', again);
      }, 300);
    });
  },
};

import('./quintgr.js').then(
  (program) => program.default(options).then((instance) => {
    attachPoints(instance);
    attachGame(instance);
  }),
  () => missing('quintgr.js', new Error('it is missing or unreadable')));

// Offline play: the service worker keeps the site once it has been seen. A
// new build's worker waits while this page runs the old one; the page says a
// new version is ready, and its reload button lets the new worker take over
// (sw.js), then reloads.
function offerUpdate(waiting) {
  const box = $('update');
  box.hidden = false;
  $('update-reload').onclick = () => {
    navigator.serviceWorker.addEventListener('controllerchange', () => window.location.reload());
    waiting.postMessage('activate');
  };
}
if ('serviceWorker' in navigator && window.isSecureContext) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').then((registration) => {
      // Only over a running version: the first install has nothing to replace.
      if (!navigator.serviceWorker.controller) return;
      if (registration.waiting) offerUpdate(registration.waiting);
      registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        if (!worker) return;
        worker.addEventListener('statechange', () => {
          if (worker.state === 'installed') offerUpdate(worker);
        });
      });
    }, (error) => {
      console.info('quintgr: no offline copy:', why(error));
    });
  });
}

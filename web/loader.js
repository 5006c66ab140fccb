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
// Runs: the program's end (its exit) leaves the page as it is, the
// challenge links included, with a notice; Enter or Space on the picture, a
// tap or the Play again button starts a new run in the same document: a new
// instance of the module, from the wasm compiled once and the files fetched
// once. A control that changes the run's options does the same, ending the
// run in play first (qg_page_quit).
//
// The page's entry module: it imports the other page scripts.
import {isMuted, mute, setHint, toggleFullscreen, whenRestarted} from './controls.js';
import {asking, typingInPage} from './phone.js';
import {belowPicture, wasRefused} from './challenges.js';
import {news, say} from './game_news.js';
import {showStats} from './review.js';
import {attachGame} from './keys.js';
import {attachPoints, pointsSource} from './points.js';

const $ = (id) => document.getElementById(id);
// The points file the program reads as quintgr.ini (points.js): a file of the
// site, or the player's own, kept in this browser.
let points = pointsSource();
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
  setHint('error');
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
// The program compiled once, for every run.
const compiled = wasm.then((response) => {
  const fromBytes = () => response.clone().arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
  return WebAssembly.compileStreaming ? WebAssembly.compileStreaming(response.clone()).catch(fromBytes) : fromBytes();
});
compiled.catch(() => {});
// The data files' bytes, fetched once; each run gets a copy.
const bytes = {};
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
  // quintgr.ini is the points chosen (points.js); each file's bytes are
  // fetched once, and each run gets a copy.
  fetched: (name) => {
    if (name === 'quintgr.ini') {
      if (points.note) status(points.note, true);
      if (points.bytes) return Promise.resolve(points.bytes.slice());
      name = points.file;
    }
    if (!bytes[name]) {
      bytes[name] = fetchFile(name)
        .then((response) => response.arrayBuffer())
        .then((buffer) => new Uint8Array(buffer), (error) => {
          missing(name, error);
          return null;
        });
    }
    return bytes[name].then((data) => data && data.slice());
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
  news,
};

// --- Runs ----------------------------------------------------------------

let factory = null;       // the module's startQuintgr
let running = null;       // the run in play: {game, over}
let again = false;        // a new run is asked for while one is in play
let endedAt = 0;          // when the last run ended (performance.now())
let runs = 0;

function optionsFor(run) {
  return {
    page,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    instantiateWasm: (imports, receive) => {
      compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((error) => {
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
      run.over = true;
      attachGame(null);
      // The high scores are stored before the page goes on.
      saving.finally(() => ended(run));
    },
  };
}

function startRun() {
  runs += 1;
  const canvas = $('screen');
  for (const key of ['ended', 'waitingForKey', 'keysReceived', 'asking', 'said']) delete canvas.dataset[key];
  canvas.dataset.runs = String(runs);
  document.body.classList.remove('ended');
  for (const notice of document.querySelectorAll('#below .notice')) notice.remove();
  const below = $('below');
  below.hidden = !below.firstChild;
  setHint('loading');
  points = pointsSource();  // the points control may have changed them
  const run = {game: null, over: false};
  running = run;
  factory(optionsFor(run)).then((game) => {
    run.game = game;
    if (run.over) return;
    attachPoints(game);
    attachGame(game);
  });
}

// A new run: at once when none is in play, else once the one in play ends.
function newRun() {
  if (!factory || failed) return;
  if (running && !running.over) {
    again = true;
    if (running.game) running.game._qg_page_quit();
    return;
  }
  startRun();
}
whenRestarted(newRun);

function ended(run) {
  if (run !== running) return;
  $('screen').dataset.ended = 'true';
  endedAt = performance.now();
  if (again) {
    again = false;
    startRun();
    return;
  }
  if (failed) return;  // the message stays; a reload tries again
  asking(0);
  if (wasRefused()) return;  // the message below the picture offers a fresh game
  document.body.classList.add('ended');
  setHint('ended');
  say('The run has ended. Press Enter or Space on the picture, or use Play again, for a new one.');
}

// After the end: Enter or Space on the picture, a tap or a click on the
// notice, or its button; a key still held from the last answer does not
// count, nor a key anywhere else.
const afterEnd = () => document.body.classList.contains('ended') && performance.now() - endedAt > 300;
const playAgain = () => {
  if (!afterEnd()) return;
  document.body.classList.remove('ended');
  $('screen').focus({preventScroll: true});
  startRun();
};
$('screen').addEventListener('keydown', (e) => {
  if ((e.key === 'Enter' || e.key === ' ') && !e.altKey && !e.ctrlKey && !e.metaKey && afterEnd()) {
    e.preventDefault();
    playAgain();
  }
});
$('ended').addEventListener('pointerup', (e) => {
  if (e.target.closest('a, button') === null) playAgain();
});
$('play-again').addEventListener('click', playAgain);

import('./quintgr.js').then(
  (program) => {
    factory = program.default;
    startRun();
  },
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

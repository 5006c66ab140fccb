// SPDX-License-Identifier: MIT
// Loading the program, and saying so on the page when it cannot be loaded.
//
// The loading line shows at once. The program (quintgr.wasm), the deck
// (cards.tpg) and the points file (quintgr.ini) are fetched side by side,
// then the module quintgr.js starts the program. The page hands the program
// one object, its module option `page`: what the page's link (page_lib.js,
// ai_link.js) calls, among it fetched(), from which the program takes the
// two data files. A file that cannot be fetched is named on the page as the
// player knows it; opened from file://, where a browser fetches nothing,
// file_page.js says to serve the folder over http instead. The service
// worker (sw.js) keeps the site for offline play.
//
// The page's entry module: it imports the other page scripts.
import {isMuted, mute, toggleFullscreen} from './controls.js';
import {asking, typingInPage} from './phone.js';
import {belowPicture} from './challenges.js';
import {showStats} from './review.js';
import {attachGame} from './keys.js';

const $ = (id) => document.getElementById(id);
const DATA_FILES = ['cards.tpg', 'quintgr.ini'];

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
// line; its size is known when the server sends it uncompressed.
function counted(response) {
  if (!response.body || typeof TransformStream !== 'function') return response;
  const encoded = response.headers.get('Content-Encoding');
  const total = encoded ? 0 : Number(response.headers.get('Content-Length')) || 0;
  let received = 0;
  const counter = new TransformStream({
    transform(chunk, controller) {
      received += chunk.byteLength;
      progress('Loading the game: ' + (total ? kb(received) + ' of ' + kb(total) : kb(received)));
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

// name -> promise of a Response that is ok, rejected with a readable reason.
const fetches = {};
function fetchFile(name) {
  if (!fetches[name]) {
    fetches[name] = fetch(name).then((response) => {
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      return response;
    }, (error) => {
      throw new Error('the server did not answer (' + why(error) + ')');
    });
    fetches[name].catch(() => {});  // told where it is used, not as an unhandled rejection
  }
  return fetches[name];
}
const wasm = fetchFile('quintgr.wasm').then(counted);
wasm.catch(() => {});
for (const name of DATA_FILES) fetchFile(name);

const reported = {};
function missing(name, error) {
  if (reported[name]) return;
  reported[name] = true;
  if (name === 'quintgr.ini') {
    status('The points file quintgr.ini could not be loaded (' + why(error) + '); the usual points are in force.', true);
    return;
  }
  fail('The file ', {code: name}, ' could not be loaded: ' + why(error) + '. ' +
          'It belongs in the folder of this page.');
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
const page = {
  status,
  // The computer's worker has learned round of rounds of a points table.
  learning: (round, rounds) => {
    $('screen').dataset.learned = round + '/' + rounds;
    progress(round < rounds ? 'The computer is learning these points: ' + Math.round(100 * round / rounds) + ' %' : '');
  },
  // Bytes of a data file for the program, or null when it cannot be had.
  fetched: (name) => fetchFile(name)
    .then((response) => response.arrayBuffer())
    .then((buffer) => new Uint8Array(buffer), (error) => {
      missing(name, error);
      return null;
    }),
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
      missing('quintgr.wasm', error);
    });
    return {};
  },
  onAbort: (what) => {
    fail('The game stopped with an error: ' + what + '. Reload the page to start again.');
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
  (program) => program.default(options).then(attachGame),
  () => missing('quintgr.js', new Error('it is missing or unreadable')));

// Offline play: the service worker keeps the site once it has been seen.
if ('serviceWorker' in navigator && window.isSecureContext) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').catch((error) => {
      console.info('quintgr: no offline copy:', why(error));
    });
  });
}

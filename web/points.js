// SPDX-License-Identifier: MIT
// The points control: the points table a run plays by, as the address's
// option ?points (none: the site's quintgr.ini, the built-in points;
// american: american.ini beside the page; file: a quintgr.ini the player
// picked from their disk, kept in this browser). A picked file is read by
// the game's own reader (qg_check_points, src/app/web_main.cpp) before it is
// kept: a file that sets no points is refused with a word why, and the
// points stay as they were. Choosing starts a new run, as the opponent and
// the deal do; the loader hands the chosen file to the program as
// quintgr.ini.
//
// An ES module: the file the program gets as quintgr.ini, and the program's
// instance for the check.
import {option, restartWith, blur} from './controls.js';

const STORE = 'quintgr-points-file';
const MOST_BYTES = 64 * 1024;  // a points file is a few hundred bytes
const HANDS = ['Royal Flush', 'Running Flush', '4 of a kind', 'Straight', 'Full House', '3 of a kind', 'Flush',
               '2 pairs', '1 pair'];
const $ = (id) => document.getElementById(id);

let game = null;
export function attachPoints(instance) {
  game = instance;
}

// The kept file: {name, bytes, loneLineFeed}, or null.
function kept() {
  try {
    const record = JSON.parse(localStorage.getItem(STORE) || 'null');
    if (!record || typeof record.data !== 'string') return null;
    return {name: record.name || 'quintgr.ini', bytes: Uint8Array.from(record.data, (c) => c.charCodeAt(0)),
            loneLineFeed: !!record.loneLineFeed};
  } catch (e) {
    return null;
  }
}

function keep(name, bytes, loneLineFeed) {
  localStorage.setItem(STORE, JSON.stringify({name, data: Array.from(bytes, (b) => String.fromCharCode(b)).join(''), loneLineFeed}));
}

// What the program reads as quintgr.ini: {file, name, note} where file is the
// site's file to fetch, or bytes the kept file; note a word for the status
// line, or ''.
export function pointsSource() {
  const choice = option('points');
  if (choice === 'american') return {file: 'american.ini', note: ''};
  if (choice === 'file') {
    const mine = kept();
    if (!mine) return {file: 'quintgr.ini', note: 'No points file of yours is kept in this browser: the built-in points are in force.'};
    const note = mine.loneLineFeed
      ? mine.name + ' has Unix line ends (LF); the game reads them by DOS rules (CR LF), as on the desktop, so some of its points may be ignored.'
      : '';
    return {bytes: mine.bytes, name: mine.name, note};
  }
  return {file: 'quintgr.ini', note: ''};
}

// The game's reader on bytes: {set: hands the file sets, points, loneLineFeed,
// notes: what the reader noted, as [line, text]}.
function check(bytes) {
  const size = Math.max(1, bytes.length);
  const p = game._malloc(size + 16);
  try {
    game.HEAPU8.set(bytes, p);
    const out = p + size;
    const bitsAt = (out + 9 + 3) & ~3;
    const text = game._qg_check_points(p, bytes.length, out, bitsAt);
    const bits = game.HEAP32[bitsAt >> 2];
    const points = Array.from(game.HEAPU8.subarray(out, out + 9));
    let notes = [];
    if (text) {
      notes = game.UTF8ToString(text).split('\n').filter((l) => l).map((l) => l.split('\t'));
      game._free(text);
    }
    return {set: HANDS.filter((_, i) => bits & (1 << i)), points, loneLineFeed: !!(bits & (1 << 9)), notes};
  } finally {
    game._free(p);
  }
}

function refuse(text) {
  const line = $('status');
  line.textContent = text;
  line.classList.add('error');
  line.hidden = false;
}

async function picked(file) {
  if (file.size > MOST_BYTES) {
    refuse(file.name + ' is ' + Math.round(file.size / 1024) + ' KB, too big to be a points file; the points stay as they were.');
    return;
  }
  if (!game || !game._qg_check_points) {
    refuse('The game is not loaded, so it cannot read ' + file.name + '; the points stay as they were.');
    return;
  }
  const bytes = new Uint8Array(await file.arrayBuffer());
  const read = check(bytes);
  if (!read.set.length) {
    const first = read.notes.find(([line]) => line !== '0');
    refuse(file.name + ' sets no points' + (read.loneLineFeed ? ' (it has Unix line ends, LF, and the game reads CR LF)' : '') +
           ': a points file names a hand on a line (Royal Flush, Straight, ...) and gives its points on the next' +
           (first ? ' (line ' + first[0] + ': ' + first[1] + ')' : '') + '. The points stay as they were.');
    return;
  }
  keep(file.name, bytes, read.loneLineFeed);
  restartWith({points: 'file'});
}

function setUp() {
  const select = $('points');
  const input = $('points-file');
  const choice = option('points');
  const mine = kept();
  if (mine) $('points-mine').textContent = 'yours: ' + mine.name;
  $('points-mine').hidden = !mine;
  select.value = choice === 'american' ? 'american' : choice === 'file' && mine ? 'file' : '';
  const current = select.value;
  select.addEventListener('change', () => {
    const value = select.value;
    if (value === 'pick') {
      select.value = current;  // until a file is picked
      input.value = '';
      input.click();
    } else {
      restartWith({points: value || undefined});
    }
    blur(select);
  });
  input.addEventListener('change', () => {
    if (input.files && input.files[0]) picked(input.files[0]);
  });
}

setUp();

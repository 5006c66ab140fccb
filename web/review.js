// SPDX-License-Identifier: MIT
// The computer as a coach, below the picture (never on it): the review of a
// game, for a code from the address (?review=CODE) or from the Review button
// after a game, worked out in a Web Worker of its own (ai_worker.js, apart
// from the computer opponent's) a card at a time, with a progress line, so
// the page never waits for it; each card's line, selected, draws the grid
// at that moment in a small picture of its own, the player's cell and the
// computer's marked. Also each person's record, which the program gives at
// the start and after each game, and the Hint button of ?hints, which types
// ? for the game.
import {blur, option} from './controls.js';
import {pushKey} from './keys.js';

const $ = (id) => document.getElementById(id);

let worker = null;

const SUITS = {C: '\u2663', D: '\u2666', H: '\u2665', S: '\u2660'};
const CELL_W = 34, CELL_H = 28, GAP = 18;

function element(tag, className, text) {
  const e = document.createElement(tag);
  if (className) e.className = className;
  if (text !== undefined) e.textContent = text;
  return e;
}

// One card's label in a cell or beside the grid: white, its rank and suit
// sign, red for diamonds and hearts.
function drawCard(ctx, card, x, y) {
  ctx.fillStyle = '#ffffff';
  ctx.fillRect(x + 2, y + 2, CELL_W - 3, CELL_H - 3);
  const suit = card.slice(-1);
  ctx.fillStyle = suit === 'D' || suit === 'H' ? '#aa0000' : '#000000';
  ctx.fillText(card.slice(0, -1) + (SUITS[suit] || suit), x + CELL_W / 2, y + CELL_H / 2 + 1);
}

function frame(ctx, column, row, colour, dashed, inset) {
  ctx.strokeStyle = colour;
  ctx.lineWidth = 2;
  ctx.setLineDash(dashed ? [3, 3] : []);
  ctx.strokeRect((column - 1) * CELL_W + inset + 1, (row - 1) * CELL_H + inset + 1,
    CELL_W - 2 * inset - 1, CELL_H - 2 * inset - 1);
  ctx.setLineDash([]);
}

// The grid before card k was placed: the cards before it in the player's
// cells, card k beside the grid, the player's cell (cyan) and the computer's
// (yellow dots).
function drawMoment(canvas, cards, k, computer) {
  const ctx = canvas.getContext('2d');
  ctx.fillStyle = '#0000aa';
  ctx.fillRect(0, 0, canvas.width, canvas.height);
  ctx.font = '12px monospace';
  ctx.textAlign = 'center';
  ctx.textBaseline = 'middle';
  ctx.strokeStyle = '#5555ff';
  ctx.lineWidth = 1;
  for (let i = 0; i <= 5; ++i) {
    ctx.beginPath();
    ctx.moveTo(i * CELL_W + 0.5, 0);
    ctx.lineTo(i * CELL_W + 0.5, 5 * CELL_H + 1);
    ctx.moveTo(0, i * CELL_H + 0.5);
    ctx.lineTo(5 * CELL_W + 1, i * CELL_H + 0.5);
    ctx.stroke();
  }
  for (let j = 0; j < k - 1; ++j) {
    const [card, column, row] = cards[j];
    drawCard(ctx, card, (column - 1) * CELL_W, (row - 1) * CELL_H);
  }
  const [card, column, row] = cards[k - 1];
  drawCard(ctx, card, 5 * CELL_W + GAP, 2 * CELL_H);
  frame(ctx, Number(column), Number(row), '#55ffff', false, 1);
  frame(ctx, computer[0], computer[1], '#ffff55', true, 4);
  canvas.dataset.shown = String(k);
}

// Starts the review of a code's game below the picture, in place of one
// shown before.
export function startReview(code) {
  const panel = $('review');
  if (!panel) return;
  if (worker) worker.terminate();
  panel.textContent = '';
  panel.hidden = false;
  delete panel.dataset.done;
  const progress = element('p', 'progress', 'Reviewing the game\u2026');
  const heading = element('pre', 'heading');
  const body = element('div', 'body');
  const list = element('ol', 'lines');
  list.id = 'review-lines';
  const picture = element('canvas');
  picture.id = 'review-grid';
  picture.width = 5 * CELL_W + GAP + CELL_W + 2;
  picture.height = 5 * CELL_H + 2;
  picture.hidden = true;
  const summary = element('pre', 'summary');
  body.append(list, picture);
  panel.append(progress, heading, body, summary);

  let cards = [];
  const started = performance.now();
  const select = (item) => {
    for (const other of list.children) other.classList.toggle('selected', other === item);
    picture.hidden = false;
    drawMoment(picture, cards, Number(item.dataset.card), [Number(item.dataset.column), Number(item.dataset.row)]);
  };
  worker = new Worker('ai_worker.js');
  worker.onmessage = (e) => {
    const m = e.data;
    if (m.reviewFailed) {
      progress.textContent = 'No review: ' + m.reviewFailed;
      progress.classList.add('error');
      return;
    }
    if (m.failed) {
      progress.textContent = 'No review: ' + m.failed;
      progress.classList.add('error');
      return;
    }
    if (m.reviewStart) {
      cards = m.reviewStart[1];
      return;
    }
    if (m.reviewCard) {
      const [k, line, column, row] = m.reviewCard;
      const item = element('li', '', line);
      item.tabIndex = 0;
      item.dataset.card = String(k);
      item.dataset.column = String(column);
      item.dataset.row = String(row);
      item.addEventListener('click', () => select(item));
      item.addEventListener('keydown', (event) => {
        if (event.key === 'Enter' || event.key === ' ') {
          event.preventDefault();
          select(item);
        } else if (event.key === 'Escape') {
          blur(item);
        }
      });
      list.appendChild(item);
      progress.textContent = 'Reviewing the game: card ' + k + ' of 25';
      return;
    }
    if (m.reviewText) {
      // The text's lines before the table's first row, and after its last.
      const lines = m.reviewText.replace(/\n$/, '').split('\n');
      const first = lines.indexOf(list.firstChild ? list.firstChild.textContent : '');
      heading.textContent = lines.slice(0, first).join('\n');
      summary.textContent = lines.slice(first + 25).join('\n').replace(/^\n/, '');
      progress.textContent = 'Select a line to see the grid at that card.';
      // How long the review took, for the benchmark and the tests.
      panel.dataset.ms = String(Math.round(performance.now() - started));
      panel.dataset.done = 'true';
      worker.terminate();
      worker = null;
    }
  };
  worker.onerror = (e) => {
    e.preventDefault();
    progress.textContent = 'No review: its files (ai_worker.js, quintgr-ai.js) could not be loaded.';
    progress.classList.add('error');
  };
  worker.postMessage({review: code});
}

// The players' record, after each game and at the start (the program's
// text, one block per person).
export function showStats(text) {
  const stats = $('stats');
  if (!stats) return;
  stats.textContent = text;
  stats.hidden = !text;
}

function setUp() {
  // ?review=CODE; a number (the desktop's Nth last game) has no review here.
  const code = option('review');
  if (code && !/^[0-9]+$/.test(code)) startReview(code);
  const hint = $('hint-button');
  if (hint) {
    hint.hidden = option('hints') === undefined;
    hint.addEventListener('click', () => {
      pushKey('?');
      blur(hint);
    });
  }
}

setUp();

// SPDX-License-Identifier: MIT
// What happens in the game, as the program tells it (news(kind, text), which
// the page's link, page_lib.js, calls; the C++ side is src/flow/page_news.h):
// below the picture one line says what is played (whose challenge, which
// deal, the total to beat; a replay) and, at the end, who won and by how
// much; a polite live region, for a screen reader, says the card to place,
// where each player put it and the totals, the questions and the end; the
// answer buttons carry the question they answer; the controls show the real
// opponent and deal; the hint follows what the game asks.
import {setHint, showGame} from './controls.js';

const $ = (id) => document.getElementById(id);

let game = {kind: 'shuffled'};  // what is played, from the "game" news

const possessive = (name) => name + '\u2019s';

function dealWords(deal) {
  return Number(deal) > 0 ? 'deal ' + deal : 'a shuffled deal';
}

// The line below the picture while a game is played.
function aboutGame() {
  switch (game.kind) {
    case 'against':
      return 'You play ' + possessive(game.name) + ' game, ' + dealWords(game.deal) + ': ' +
             possessive(game.name) + ' total to beat is ' + game.total + '.';
    case 'replay':
      return 'Replay of ' + (game.second ? game.name + ' and ' + possessive(game.second) : possessive(game.name)) +
             ' game' + (Number(game.deal) > 0 ? ', deal ' + game.deal : '') + '.';
    case 'deal':
      return 'Deal ' + game.deal + '.';
    default:
      return '';
  }
}

// The line at the end of a game: who won and by how much.
function aboutResult(name1, total1, name2, total2) {
  const a = Number(total1), b = Number(total2);
  if (!name2) return possessive(name1) + ' total: ' + a + '.';
  let words;
  if (a === b) {
    words = 'A draw: ' + name1 + ' and ' + name2 + ' both have ' + a + '.';
  } else {
    const [winner, loser, high, low] = a > b ? [name1, name2, a, b] : [name2, name1, b, a];
    words = winner + ' wins by ' + (high - low) + ': ' + high + ' to ' + possessive(loser) + ' ' + low + '.';
  }
  if (game.kind === 'against') {
    words += a > b ? ' ' + possessive(name2) + ' total is beaten.' : a === b ? ' ' + possessive(name2) + ' total is matched.' :
      ' ' + possessive(name2) + ' total stands.';
  }
  return words;
}

function about(text) {
  const line = $('about');
  if (!line) return;
  line.textContent = text;
  line.hidden = !text;
}

// A polite live region: what the program says in one go (a placement and
// the next card, between two waits) goes in as one message, which replaces
// the last, so that a screen reader says each once.
let saying = [];
export function say(text) {
  if (saying.length === 0) {
    queueMicrotask(() => {
      const live = $('live');
      if (live) live.textContent = saying.join(' ');
      saying = [];
      const canvas = $('screen');
      if (canvas) canvas.dataset.said = String(Number(canvas.dataset.said || 0) + 1);
    });
  }
  saying.push(text);
}

export function news(kind, text) {
  const fields = text.split('\t');
  switch (kind) {
    case 'game': {
      const [what, a, b, c] = fields;
      game = what === 'against' ? {kind: what, name: a, total: b, deal: c}
        : what === 'replay' ? {kind: what, name: a, second: b, deal: c}
          : what === 'deal' ? {kind: what, deal: a} : {kind: 'shuffled'};
      about(aboutGame());
      showGame(game);
      setHint(game.kind === 'replay' ? 'replay' : 'play');
      break;
    }
    case 'result':
      about(aboutResult(...fields));
      break;
    case 'question': {
      const question = text.replace(/\s+\?$/, '?');
      for (const [id, answer] of [['answer-yes', 'Yes'], ['answer-no', 'No']]) {
        const button = $(id);
        if (button) button.setAttribute('aria-label', answer + ': ' + question);
      }
      setHint('question');
      break;
    }
    case 'notice':
      setHint('notice');
      break;
    case 'say':
      say(text.replace(/ \?/g, '?'));
      if (/^Card \d+ of 25/.test(text)) setHint(game.kind === 'replay' ? 'replay' : 'play');
      break;
    default:
      break;
  }
}

// SPDX-License-Identifier: MIT
// Below the picture, never on it (in the page's panel): after each game a
// link for each person who played, which challenges others with that game
// (?against=CODE), a button that copies it and one that reviews the game; or a notice, for a code the
// game refused. The program fills it through belowPicture (the page's link,
// page_lib.js, calls it); the picture's stage makes room for it.
import {blur} from './controls.js';
import {startReview} from './review.js';

const strip = () => document.getElementById('below');

function copy(text, button) {
  const done = () => {
    button.textContent = 'Copied';
    setTimeout(() => { button.textContent = 'Copy'; }, 1500);
  };
  const fallback = () => {
    const field = document.createElement('textarea');
    field.value = text;
    document.body.appendChild(field);
    field.select();
    try {
      document.execCommand('copy');
      done();
    } finally {
      field.remove();
    }
  };
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(text).then(done, fallback);
  } else {
    fallback();
  }
}

function challengeLink(code) {
  return location.origin + location.pathname + '?against=' + encodeURIComponent(code);
}

export function belowPicture(kind, text) {
  const s = strip();
  if (!s) return;
  s.textContent = '';
  if (kind === 'notice') {
    const p = document.createElement('p');
    p.className = 'notice';
    p.textContent = text;
    s.appendChild(p);
  } else {
    for (const line of text.split('\n')) {
      const tab = line.indexOf('\t');
      if (tab < 0) continue;
      const name = line.slice(0, tab), code = line.slice(tab + 1);
      const p = document.createElement('p');
      p.className = 'challenge';
      p.appendChild(document.createTextNode('Challenge others with ' + (name || 'this') + '\u2019s game: '));
      const a = document.createElement('a');
      a.href = challengeLink(code);
      a.textContent = a.href;
      a.dataset.code = code;
      p.appendChild(a);
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = 'Copy';
      button.addEventListener('click', () => {
        copy(a.href, button);
        blur(button);  // the keyboard back to the game
      });
      p.appendChild(document.createTextNode(' '));
      p.appendChild(button);
      // The computer's review of that game, below.
      const review = document.createElement('button');
      review.type = 'button';
      review.className = 'review';
      review.textContent = 'Review';
      review.addEventListener('click', () => {
        startReview(code);
        blur(review);
      });
      p.appendChild(document.createTextNode(' '));
      p.appendChild(review);
      s.appendChild(p);
    }
  }
  s.hidden = !s.firstChild;
}

// SPDX-License-Identifier: MIT
// The page's controls below the picture: mouse or keyboard play, the
// opponent, the deal, hints, the sound and full screen, and a one-line hint that
// follows what the game asks. They work through the page's address, the same
// options a link carries (?no-mouse, ?computer=hard, ?deal=7, ?mute), so
// that the address always opens the choice on the screen. A choice of play,
// opponent or deal starts a new run in the page (no reload) once it is
// committed: a pick with the mouse or a finger, Enter, or leaving the
// control; an arrow key only moves the choice. The sound is switched at once
// and only noted in the address.
//
// The keyboard: Tab and Shift+Tab go between the picture (#screen, which
// takes the game's keys while it has the focus) and the controls.
//
// An ES module: the address helpers, blur(), full screen, the hint and
// whether the sound is muted, for the other page scripts.

// The address's options in order, as [name, value] with null for a bare
// flag (?mute), because the program reads "mute=" as a bad value.
function readAddress() {
  const out = [];
  for (const part of location.search.slice(1).split('&')) {
    if (!part) continue;
    const eq = part.indexOf('=');
    const decode = (s) => {
      try { return decodeURIComponent(s.replace(/\+/g, ' ')); } catch (e) { return s; }
    };
    out.push(eq < 0 ? [decode(part), null] : [decode(part.slice(0, eq)), decode(part.slice(eq + 1))]);
  }
  return out;
}

function addressWith(changes) {
  const options = readAddress().filter(([name]) => !(name in changes));
  for (const [name, value] of Object.entries(changes)) {
    if (value !== undefined) options.push([name, value]);
  }
  const query = options.map(([n, v]) => encodeURIComponent(n) + (v === null ? '' : '=' + encodeURIComponent(v)));
  return location.pathname + (query.length ? '?' + query.join('&') : '') + location.hash;
}

// The value of an option: undefined when absent, null for a bare flag.
export const option = (name) => {
  const found = readAddress().filter(([n]) => n === name);
  return found.length ? found[found.length - 1][1] : undefined;
};
export const noteInAddress = (changes) => { history.replaceState(history.state, '', addressWith(changes)); };
// Changes options (undefined removes one, null makes a bare flag) and
// starts a new run with them: in the page, once the loader has said how
// (whenRestarted), else by loading the address.
let restart = null;
export const whenRestarted = (run) => { restart = run; };
export const restartWith = (changes) => {
  if (!restart) {
    location.assign(addressWith(changes));
    return;
  }
  noteInAddress(changes);
  readChoices();
  restart();
};
// A control gives the keyboard back to the game once it has done its work.
export const blur = (element) => {
  if (element && element.blur) element.blur();
  const picture = document.getElementById('screen');
  if (picture && document.activeElement !== picture) picture.focus({preventScroll: true});
};

// A select's choice applies when it is committed: a pick with the pointer
// (a change with no key before it), Enter, or leaving it; arrow keys and
// letters only move the choice, Escape takes it back.
export function onCommit(select, apply) {
  let keyed = false;
  let applied = select.value;
  const commit = () => {
    keyed = false;
    if (select.value === applied) return;
    applied = select.value;
    apply(select.value);
  };
  select.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') {
      e.preventDefault();
      commit();
    } else if (e.key === 'Escape') {
      select.value = applied;
      keyed = false;
    } else if (e.key !== 'Tab' && e.key !== 'Shift') {
      keyed = true;
    }
  });
  select.addEventListener('pointerdown', () => { keyed = false; });
  select.addEventListener('change', () => { if (!keyed) commit(); });
  select.addEventListener('blur', commit);
  return {set: (value) => { select.value = value; applied = select.value; }};
}

const $ = (id) => document.getElementById(id);

// The sound: muted by ?mute, by the program (mute()) or by the sound control.
let muted = option('mute') !== undefined;
let showMute = () => {};
export const isMuted = () => muted;
export const mute = () => {
  muted = true;
  showMute();
};

let choices = null;  // the selects' committers, set to the address by readChoices

// The choices on the screen as the address has them.
function readChoices() {
  if (!choices) return;
  const computer = option('computer');
  const opponent = $('opponent');
  choices.opponent.set(computer === undefined ? '' : computer === null ? 'normal' : computer);
  if (opponent.selectedIndex < 0) choices.opponent.set('');
  choices.form.set(option('no-mouse') !== undefined ? 'keyboard' : 'mouse');
  const kind = $('deal-kind');
  const number = $('deal-number');
  const deal = option('deal');
  if (deal === 'today') {
    choices.deal.set('today');
  } else if (deal && /^[0-9]+$/.test(deal)) {
    choices.deal.set('number');
    number.value = deal;
  } else {
    choices.deal.set('');
  }
  number.hidden = kind.value !== 'number';
  for (const id of ['opponent', 'deal-kind', 'form']) $(id).disabled = false;
  for (const select of [opponent, kind]) {
    for (const o of select.querySelectorAll('option[data-game]')) o.remove();
  }
  showHint();
}

// A challenge or a replay shows its real opponent and deal in the controls,
// which then hold no other choice until a new choice is made.
export function showGame(game) {
  const opponent = $('opponent');
  const kind = $('deal-kind');
  if (!opponent || !kind || (game.kind !== 'against' && game.kind !== 'replay')) return;
  const put = (select, text) => {
    let o = select.querySelector('option[data-game]');
    if (!o) {
      o = document.createElement('option');
      o.dataset.game = 'true';
      o.value = '=game';
      select.appendChild(o);
    }
    o.textContent = text;
    select.value = '=game';
  };
  put(opponent, game.kind === 'against' ? game.name + '\u2019s game' : 'a replay');
  put(kind, Number(game.deal) > 0 ? 'deal ' + game.deal : 'shuffled');
  $('deal-number').hidden = true;
}

function setUp() {
  const opponent = $('opponent');
  const kind = $('deal-kind');
  const number = $('deal-number');
  const form = $('form');
  // A challenge or replay ends once another opponent, deal or play is chosen.
  const fresh = {against: undefined, replay: undefined};
  choices = {
    opponent: onCommit(opponent, (value) => {
      if (value !== '=game') restartWith({...fresh, computer: value || undefined});
    }),
    deal: onCommit(kind, (value) => {
      if (value === 'number') {
        number.hidden = false;
        if (!number.value) number.value = String(1 + Math.floor(Math.random() * 9999));
        number.focus();
        number.select();
      } else if (value !== '=game') {
        restartWith({...fresh, deal: value || undefined});
      }
    }),
    form: onCommit(form, (value) => restartWith({'no-mouse': value === 'keyboard' ? null : undefined})),
  };
  const validNumber = () => {
    const n = Number(number.value);
    return /^[0-9]+$/.test(number.value) && n >= 1 && n <= 2147483647;
  };
  number.addEventListener('change', () => {
    if (!validNumber()) {
      number.setCustomValidity('a whole number from 1 to 2147483647');
      number.reportValidity();
      return;
    }
    number.setCustomValidity('');
    restartWith({...fresh, deal: number.value});
  });
  number.addEventListener('keydown', (e) => {
    if (e.key === 'Escape') blur(number);
    if (e.key === 'Enter') setTimeout(() => blur(number), 0);
  });
  // Enter on a select gives the keyboard back to the game with the choice.
  for (const select of [opponent, kind, form]) {
    select.addEventListener('keydown', (e) => {
      if (e.key === 'Enter' && !(select === kind && kind.value === 'number')) blur(select);
    });
  }

  // Hints (?hints): a new run, as they are the game's rule for the high scores.
  const hints = $('hints');
  hints.checked = option('hints') !== undefined;
  hints.addEventListener('change', () => {
    restartWith({hints: hints.checked ? null : undefined});
  });

  const button = $('mute');
  showMute = () => {
    button.textContent = muted ? 'Sound off' : 'Sound on';
    button.setAttribute('aria-pressed', String(muted));
    $('screen').dataset.muted = String(muted);
  };
  button.addEventListener('click', () => {
    muted = !muted;
    noteInAddress({mute: muted ? null : undefined});
    showMute();
    blur(button);
  });
  showMute();

  const full = $('fullscreen');
  full.addEventListener('click', () => {
    toggleFullscreen();
    blur(full);
  });
  if (!(document.documentElement.requestFullscreen || document.documentElement.webkitRequestFullscreen)) {
    full.hidden = true;
  }
  // The hint's own button switches between mouse and keyboard play.
  $('hint-form').addEventListener('click', () => {
    restartWith({'no-mouse': option('no-mouse') !== undefined ? undefined : null});
  });
  // A press on the picture's room gives the picture the keyboard.
  $('stage').addEventListener('pointerdown', () => {
    const picture = $('screen');
    if (document.activeElement !== picture) picture.focus({preventScroll: true});
  });
  // The hints box keeps no focus, so the next key reaches the game.
  hints.addEventListener('change', () => blur(hints));

  readChoices();
  $('screen').focus({preventScroll: true});
}

// Full screen for the whole page (the button, and Alt+Enter in the game).
export const toggleFullscreen = () => {
  const d = document;
  if (d.fullscreenElement || d.webkitFullscreenElement) {
    (d.exitFullscreen || d.webkitExitFullscreen).call(d);
  } else {
    const e = d.documentElement;
    const request = e.requestFullscreen || e.webkitRequestFullscreen;
    const p = request && request.call(e);
    if (p && p.catch) p.catch(() => {});
  }
};

// The one-line hint: what the game asks now, for the way this run plays.
// state: 'loading', 'names', 'question', 'play' (a turn), 'notice' (the end
// notice waits), 'replay', 'ended' (the run is over), 'error'.
let hintState = 'loading';
export const setHint = (state) => {
  hintState = state;
  showHint();
};

function hintWords(state, noMouse, touch) {
  switch (state) {
    case 'loading':
      return 'Loading the game\u2026';
    case 'error':
      return '';
    case 'names':
      return touch ? 'Type the name in the field and tap Enter' : 'Type a name and press Enter';
    case 'question':
      return touch ? 'Tap YES or NO' : noMouse ? 'Press Y or N' : 'Click YES or NO, or press Y or N';
    case 'notice':
      return touch ? 'Tap the picture for the high scores' : noMouse ? 'Press a key for the high scores'
        : 'Click or press a key for the high scores';
    case 'replay':
      return touch ? 'A replay: tap for the next card' : 'A replay: a key or a click shows the next card \u00b7 Esc ends it';
    case 'ended':
      return touch ? 'Tap for a new run' : 'Enter or Space on the picture, or Play again, starts a new run \u00b7 Tab reaches the links';
    default:
      if (noMouse) return 'Arrow keys move the X \u00b7 Enter places \u00b7 Esc asks Quit ? \u00b7 Tab leaves the picture';
      if (touch) return 'Tap an empty cell of your grid to place the card';
      return 'Click an empty cell of your grid \u00b7 Esc ends the game \u00b7 Tab leaves the picture';
  }
}

export const showHint = () => {
  const hint = $('hint-text');
  if (!hint) return;
  const noMouse = option('no-mouse') !== undefined;
  const touch = document.body.classList.contains('touch') && !noMouse;
  hint.textContent = hintWords(hintState, noMouse, touch);
  const switcher = $('hint-form');
  if (switcher) {
    switcher.textContent = noMouse ? 'Play by mouse or touch' : 'Play by keyboard';
    switcher.hidden = hintState === 'error';
  }
};

// A module runs once the page is parsed.
setUp();

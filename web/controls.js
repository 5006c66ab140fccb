// SPDX-License-Identifier: MIT
// The page's controls below the picture: the opponent, the deal, hints, the
// sound and full screen, and a one-line hint for the keys. They work through the
// page's address, the same options a link carries (?computer=hard, ?deal=7,
// ?mute), so that the address always opens the choice on the screen.
// Changing the opponent or the deal starts a new run; the sound is switched
// at once and only noted in the address.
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
// Changes options (undefined removes one, null makes a bare flag) and
// starts a new run with them.
export const restartWith = (changes) => { location.assign(addressWith(changes)); };
export const noteInAddress = (changes) => { history.replaceState(history.state, '', addressWith(changes)); };
// A control gives the keyboard back to the game once it has done its work.
export const blur = (element) => { if (element && element.blur) element.blur(); };

const $ = (id) => document.getElementById(id);

// The sound: muted by ?mute, by the program (mute()) or by the sound control.
let muted = option('mute') !== undefined;
let showMute = () => {};
export const isMuted = () => muted;
export const mute = () => {
  muted = true;
  showMute();
};

function setUp() {
  const opponent = $('opponent');
  const computer = option('computer');
  opponent.value = computer === undefined ? '' : computer === null ? 'normal' : computer;
  if (opponent.selectedIndex < 0) opponent.value = '';
  opponent.addEventListener('change', () => {
    restartWith({computer: opponent.value || undefined});
  });

  const kind = $('deal-kind');
  const number = $('deal-number');
  const deal = option('deal');
  if (deal === 'today' && kind.querySelector('option[value="today"]')) {
    kind.value = 'today';
  } else if (deal && /^[0-9]+$/.test(deal)) {
    kind.value = 'number';
    number.value = deal;
  }
  number.hidden = kind.value !== 'number';
  const validNumber = () => {
    const n = Number(number.value);
    return /^[0-9]+$/.test(number.value) && n >= 1 && n <= 2147483647;
  };
  kind.addEventListener('change', () => {
    if (kind.value === 'number') {
      number.hidden = false;
      if (!number.value) number.value = String(1 + Math.floor(Math.random() * 9999));
      number.focus();
      number.select();
      return;
    }
    restartWith({deal: kind.value || undefined});
  });
  number.addEventListener('change', () => {
    if (!validNumber()) {
      number.setCustomValidity('a whole number from 1 to 2147483647');
      number.reportValidity();
      return;
    }
    number.setCustomValidity('');
    restartWith({deal: number.value});
  });
  number.addEventListener('keydown', (e) => {
    if (e.key === 'Escape') blur(number);
  });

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
  // Selections keep no focus, so the next key reaches the game.
  for (const select of [opponent, kind, hints]) select.addEventListener('change', () => blur(select));

  showHint();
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

// The one-line hint, for the way this run plays.
export const showHint = () => {
  const hint = $('hint');
  if (!hint) return;
  const noMouse = option('no-mouse') !== undefined;
  const touch = document.body.classList.contains('touch');
  let text;
  if (noMouse) {
    text = 'Arrow keys move the X \u00b7 Enter places \u00b7 Y/N answers \u00b7 Esc asks Quit ? \u00b7 Alt+Enter full screen';
  } else if (touch) {
    text = 'Tap an empty cell of your grid to place the card';
  } else {
    text = 'Click an empty cell of your grid \u00b7 Y/N answers \u00b7 Esc ends the game \u00b7 Alt+Enter full screen';
  }
  hint.textContent = text;
};

// A module runs once the page is parsed.
setUp();

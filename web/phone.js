// SPDX-License-Identifier: MIT
// Play on a touch screen, outside the picture: while the game waits for a
// name, a text field (which brings up the phone's keyboard) feeds the name
// prompt letter by letter, Backspace and Enter included; while it asks a
// question, large YES and NO buttons answer it with the keys Y and N.
//
// The program tells what it asks through asking(kind) (the page's link,
// page_lib.js, calls it) and takes keys through pushKey(name) (keys.js). On
// a desktop without touch the field and buttons stay hidden: the keyboard
// and the picture's own buttons do the same there.
import {blur, showHint} from './controls.js';
import {pushKey} from './keys.js';

const $ = (id) => document.getElementById(id);
const Asking = {NOTHING: 0, NAME: 1, ANSWER: 2};
let askingNow = Asking.NOTHING;
let sent = '';  // what the field has given the prompt since its last Enter

const coarse = window.matchMedia && matchMedia('(pointer: coarse)').matches;
let touch = coarse || navigator.maxTouchPoints > 0;

function showTouch() {
  document.body.classList.toggle('touch', touch);
  showHint();
  show();
}

function show() {
  const form = $('name-form');
  const answers = $('answers');
  const wasName = !form.hidden;
  form.hidden = !(touch && askingNow === Asking.NAME);
  answers.hidden = !(touch && askingNow === Asking.ANSWER);
  if (wasName && form.hidden) {
    const field = $('name-field');
    field.value = '';
    sent = '';
    blur(field);  // the phone's keyboard goes away with the prompt
  }
}

// kind: 0 nothing, 1 a name (line input), 2 a yes/no question.
export const asking = (kind) => {
  if (kind === askingNow) return;
  askingNow = kind;
  show();
};

// The field's text against what it has sent: removed letters become
// Backspaces, new ones are typed.
function feed(field) {
  const now = field.value;
  let same = 0;
  while (same < now.length && same < sent.length && now[same] === sent[same]) same++;
  for (let i = same; i < sent.length; i++) pushKey('Backspace');
  for (const c of now.slice(same)) pushKey(c);
  sent = now;
}

function setUp() {
  const field = $('name-field');
  field.addEventListener('input', () => feed(field));
  field.addEventListener('keydown', (e) => {
    // Keys typed into the field are the field's; the game's own key
    // handler leaves them alone (typingInPage).
    if (e.key === 'Backspace' && field.value === '' && sent === '') pushKey('Backspace');
  });
  $('name-form').addEventListener('submit', (e) => {
    e.preventDefault();  // no navigation: Enter ends the name
    feed(field);
    pushKey('Enter');
    field.value = '';
    sent = '';
  });
  for (const [id, key] of [['answer-yes', 'Y'], ['answer-no', 'N']]) {
    const button = $(id);
    button.addEventListener('click', () => {
      pushKey(key);
      blur(button);
    });
  }
  // A touch anywhere shows the phone controls from then on; a tap on the
  // picture while a name is asked opens the field (a focus inside the tap
  // brings up the keyboard).
  window.addEventListener('pointerdown', (e) => {
    if (e.pointerType !== 'mouse' && !touch) {
      touch = true;
      showTouch();
    }
  }, {passive: true});
  $('screen').addEventListener('pointerup', (e) => {
    if (e.pointerType !== 'mouse' && askingNow === Asking.NAME && !$('name-form').hidden) field.focus();
  }, {passive: true});
  showTouch();
}

// Whether a key event belongs to one of the page's own fields or controls
// rather than to the game.
export const typingInPage = () => {
  const e = document.activeElement;
  return !!e && e !== document.body && /^(INPUT|SELECT|TEXTAREA|BUTTON)$/.test(e.tagName);
};

// A module runs once the page is parsed.
setUp();

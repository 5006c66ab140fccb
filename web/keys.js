// SPDX-License-Identifier: MIT
// Keys from the page's own controls (the name field, the answer buttons) to
// the game, by their key names as in a key event: 'a', 'Enter', 'Backspace',
// 'Y'. The loader attaches the game once it runs; before that they go
// nowhere, as a key before the program would.
let game = null;

export function attachGame(instance) {
  game = instance;
}

export function pushKey(name) {
  if (game && game.calledRun) game.ccall('qg_page_key', null, ['string'], [name]);
}

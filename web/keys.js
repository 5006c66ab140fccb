// SPDX-License-Identifier: MIT
// Keys from the page's own controls (the name field, the answer buttons) to
// the game, by their key names as in a key event: 'a', 'Enter', 'Backspace',
// 'Y'. The loader attaches each run's game once it runs and lets it go at
// its end; meanwhile they go nowhere, as a key before the program would.
let game = null;

export function attachGame(instance) {
  game = instance;
}

// Through the game's own pageKey (page_lib.js), never ccall: see there.
export function pushKey(name) {
  if (game && game.pageKey) game.pageKey(name);
}

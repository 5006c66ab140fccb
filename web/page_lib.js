// SPDX-License-Identifier: MIT
// The page as the web backend (src/backends/web/web_page.h) reaches it: an
// emscripten JavaScript library (--js-library), linked into quintgr.js. Every
// function here does one thing to the page, the canvas, Web Audio or the
// file system; what belongs to the page's own scripts (the status line, the
// phone controls, full screen, the challenges) is reached through the one
// object the page hands to the game as its module option `page` (loader.js).
//
// The state a test reads (waiting for a key, keys received, what the game
// asks, the sound) is written as data attributes of the canvas #screen, and
// the picture as the program gave it is the hidden canvas #picture: see
// HACKING.md.
//
// High scores: the folder of the high-score file is emscripten's IDBFS, the
// browser's IndexedDB seen as files. It is loaded before the program starts,
// and stored again whenever a file is renamed into it, which is how the
// high-score rewrite ends (a complete temporary file renamed over the old
// one). IDBFS stores all changes of one sync in one IndexedDB transaction,
// so a page closed during a sync keeps the old list or gets the new one,
// never part of it. Syncs run one after another; the page is handed the
// promise of the last one (page.storing), and waits for it when the program
// ends. Other pages of the game open in the same browser are told of each
// store and load the folder again, so that a game ending there merges its
// results into the list as it now is instead of writing back an older one.
mergeInto(LibraryManager.library, {
  // The page's state kept by this library, and the test's view of it.
  $qgPage: {
    image: null, big: null, wake: null, listening: false, pointer: false, observed: false, audio: null,
    saving: null,
    show: function (name, value) {
      const canvas = document.getElementById('screen');
      if (canvas) canvas.dataset[name] = String(value);
    },
    picture: function () {
      let picture = document.getElementById('picture');
      if (!picture) {
        picture = document.createElement('canvas');
        picture.id = 'picture';
        picture.hidden = true;
        document.body.appendChild(picture);
      }
      if (picture.width !== 640 || picture.height !== 350) {
        picture.width = 640;
        picture.height = 350;
      }
      return picture;
    },
  },

  qg_show_pixels__deps: ['$qgPage'],
  qg_show_pixels: function (pixels) {
    const picture = qgPage.picture();
    if (!qgPage.image) qgPage.image = picture.getContext('2d').createImageData(640, 350);
    qgPage.image.data.set(HEAPU8.subarray(pixels, pixels + 640 * 350 * 4));
    picture.getContext('2d').putImageData(qgPage.image, 0, 0);
  },

  qg_place_canvas: function (x, y, w, h) {
    const canvas = document.getElementById('screen');
    if (!canvas) return;
    const s = canvas.style;
    s.left = x + 'px';
    s.top = y + 'px';
    s.width = w + 'px';
    s.height = h + 'px';
  },

  // The picture at the size of the screen's own pixels: nearest-neighbour
  // below twice the height; from there on blown up by whole factors and then
  // smoothed down to the size, so that every row keeps one height.
  qg_draw__deps: ['$qgPage'],
  qg_draw: function () {
    const canvas = document.getElementById('screen');
    const picture = document.getElementById('picture');
    if (!canvas || !picture) return;
    const ratio = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(parseFloat(canvas.style.width) * ratio));
    const h = Math.max(1, Math.round(parseFloat(canvas.style.height) * ratio));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    let source = picture;
    if (h >= 2 * 350) {
      if (!qgPage.big) qgPage.big = document.createElement('canvas');
      const big = qgPage.big;
      const bw = 640 * Math.ceil(w / 640), bh = 350 * Math.ceil(h / 350);
      if (big.width !== bw || big.height !== bh) {
        big.width = bw;
        big.height = bh;
      }
      const b = big.getContext('2d', {alpha: false});
      b.imageSmoothingEnabled = false;
      b.drawImage(picture, 0, 0, bw, bh);
      source = big;
    }
    const ctx = canvas.getContext('2d', {alpha: false});
    ctx.imageSmoothingEnabled = source !== picture;
    ctx.imageSmoothingQuality = 'high';
    ctx.drawImage(source, 0, 0, w, h);
  },

  qg_stage_rect__deps: ['$qgPage'],
  qg_stage_rect: function (out) {
    const stage = document.getElementById('stage');
    const r = stage ? stage.getBoundingClientRect() : {left: 0, top: 0, width: innerWidth, height: innerHeight};
    HEAP32[out >> 2] = Math.round(r.left);
    HEAP32[(out >> 2) + 1] = Math.round(r.top);
    HEAP32[(out >> 2) + 2] = Math.round(r.width);
    HEAP32[(out >> 2) + 3] = Math.round(r.height);
    // The stage changes size with the page's controls too (a field or the
    // answer buttons showing); the program hears of it as of a resized window.
    if (stage && !qgPage.observed && typeof ResizeObserver === 'function') {
      qgPage.observed = true;
      new ResizeObserver(() => window.dispatchEvent(new Event('resize'))).observe(stage);
    }
  },

  // Full screen is the page's (controls.js), so its button and Alt+Enter do
  // the same.
  qg_toggle_fullscreen: function () {
    if (Module.page) Module.page.toggleFullscreen();
  },

  qg_wait__deps: ['$qgPage'],
  qg_wait: function (ms) {
    return Asyncify.handleAsync(() => new Promise((resolve) => {
      let timer = 0;
      const done = () => {
        clearTimeout(timer);
        qgPage.wake = null;
        resolve();
      };
      if (ms >= 0) timer = setTimeout(done, ms);
      qgPage.wake = done;
    }));
  },

  qg_wake__deps: ['$qgPage'],
  qg_wake: function () {
    if (qgPage.wake) qgPage.wake();
  },

  qg_report_state__deps: ['$qgPage'],
  qg_report_state: function (waiting, keys) {
    qgPage.show('waitingForKey', !!waiting);
    qgPage.show('keysReceived', keys);
  },

  qg_report_asking__deps: ['$qgPage'],
  qg_report_asking: function (what) {
    qgPage.show('asking', what);
    if (Module.page) Module.page.asking(what);
  },

  qg_typing_in_page: function () {
    return Module.page && Module.page.typingInPage() ? 1 : 0;
  },

  // Pointer events: one action per tap (no mouse events made up from
  // touches). A press counts on the picture only, a release and a move
  // anywhere; touch and pen tell the program to leave its arrow out. No
  // listener here calls preventDefault: the canvas's touch-action keeps the
  // browser from scrolling or zooming under a finger.
  qg_listen_pointer__deps: ['$qgPage'],
  qg_listen_pointer: function (on) {
    qgPage.listening = !!on;
    if (!on || qgPage.pointer) return;
    qgPage.pointer = true;
    const canvas = document.getElementById('screen');
    const send = (down, e) => {
      if (qgPage.listening) Module._qg_pointer(down, e.clientX, e.clientY, e.buttons, e.pointerType === 'mouse' ? 0 : 1);
    };
    canvas.addEventListener('pointerdown', (e) => send(1, e));
    for (const type of ['pointerup', 'pointercancel', 'pointermove']) window.addEventListener(type, (e) => send(0, e));
  },

  // The audio context starts inside a user gesture that lets it, and is
  // resumed inside one when the browser has suspended it: a key up, a
  // pointer up, a click or a touch end, once the page has been activated (a
  // Shift or Alt alone does not activate it). Muted is the page's to say
  // (?mute, or its sound control): page.muted().
  qg_listen_for_audio_unlock__deps: ['$qgPage'],
  qg_listen_for_audio_unlock: function (muted) {
    if (muted && Module.page) Module.page.mute();
    const unlock = () => {
      if (Module.page && Module.page.muted()) return;
      const activation = navigator.userActivation;
      if (activation && !activation.isActive && !activation.hasBeenActive) return;
      const a = qgPage.audio;
      if (a) {
        if (a.ctx.state !== 'running') {
          a.ctx.resume().catch(() => {});
          a.idle();
        }
        return;
      }
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      try {
        const ctx = new Context();
        const osc = ctx.createOscillator();
        const gain = ctx.createGain();
        osc.type = 'square';
        gain.gain.value = 0;
        osc.connect(gain);
        gain.connect(ctx.destination);
        osc.start();
        // A silent context is suspended after a few seconds, so that an idle
        // page costs no audio processing.
        const rest = () => {
          clearTimeout(qgPage.audio.rest);
          qgPage.audio.rest = setTimeout(() => ctx.suspend(), 3000);
        };
        qgPage.audio = {ctx: ctx, osc: osc, gain: gain, rest: 0, idle: rest};
        qgPage.show('sound', 'on');
        rest();
      } catch (e) {
        console.warn('quintgr: no sound:', e);
      }
    };
    for (const type of ['keyup', 'pointerup', 'click', 'touchend']) {
      window.addEventListener(type, unlock, {capture: true, passive: true});
    }
  },

  qg_tone__deps: ['$qgPage'],
  qg_tone: function (hz) {
    const a = qgPage.audio;
    if (!a) return;
    if (Module.page && Module.page.muted()) hz = 0;
    const t = a.ctx.currentTime;
    const g = a.gain.gain;
    g.cancelScheduledValues(t);
    g.setValueAtTime(g.value, t);
    if (hz > 0) {
      clearTimeout(a.rest);
      if (a.ctx.state !== 'running') a.ctx.resume().catch(() => {});
      a.osc.frequency.setValueAtTime(hz, t);
      g.linearRampToValueAtTime(0.18, t + 0.003);
    } else {
      g.linearRampToValueAtTime(0, t + 0.003);
      a.idle();
    }
  },

  qg_bell__deps: ['$qgPage'],
  qg_bell: function () {
    const a = qgPage.audio;
    if (!a || (Module.page && Module.page.muted())) return;
    if (a.ctx.state !== 'running') a.ctx.resume().catch(() => {});
    const t = a.ctx.currentTime;
    const osc = a.ctx.createOscillator();
    const gain = a.ctx.createGain();
    osc.type = 'square';
    osc.frequency.value = 896;
    gain.gain.setValueAtTime(0, t);
    gain.gain.linearRampToValueAtTime(0.18, t + 0.003);
    gain.gain.setValueAtTime(0.18, t + 0.067);
    gain.gain.linearRampToValueAtTime(0, t + 0.07);
    osc.connect(gain);
    gain.connect(a.ctx.destination);
    osc.start(t);
    osc.stop(t + 0.08);
    a.idle();
  },

  qg_address_options__deps: ['malloc'],
  qg_address_options: function () {
    const decode = (s) => {
      try {
        s = decodeURIComponent(s.split('+').join(' '));
      } catch (e) {
        // A broken %-escape stays as it was typed.
      }
      return s.split('\r').join(' ').split('\n').join(' ');
    };
    let text = '';
    for (const part of window.location.search.slice(1).split('&')) {
      if (!part) continue;
      const eq = part.indexOf('=');
      // The page's own option: the points are handed over as quintgr.ini (points.js).
      if (decode(eq < 0 ? part : part.slice(0, eq)) === 'points') continue;
      text += (eq < 0 ? decode(part) : decode(part.slice(0, eq)) + '=' + decode(part.slice(eq + 1))) + '\n';
    }
    const size = lengthBytesUTF8(text) + 1;
    const p = _malloc(size);
    if (p) stringToUTF8(text, p, size);
    return p;
  },

  qg_console_message: function (text) {
    console.warn(UTF8ToString(text));
  },

  qg_below_picture: function (kind, text) {
    if (Module.page) Module.page.belowPicture(UTF8ToString(kind), UTF8ToString(text));
  },

  qg_prepare_files__deps: ['$qgPage'],
  qg_prepare_files: function (folderPtr, namesPtr, filesPtr) {
    return Asyncify.handleAsync(async () => {
      const folder = UTF8ToString(folderPtr);
      const names = UTF8ToString(namesPtr).split('\n').filter((n) => n);
      const files = UTF8ToString(filesPtr);
      const sync = (populate) => new Promise((resolve) => {
        FS.syncfs(populate, (err) => {
          if (err) console.warn('quintgr: the browser storage failed:', err);
          resolve();
        });
      });
      FS.mkdirTree(folder);
      FS.mkdirTree(files);
      try {
        FS.mount(IDBFS, {}, folder);
        await sync(true);
      } catch (e) {
        console.warn('quintgr: no browser storage, high scores last only as long as the page:', e);
      }
      // The page fetched them side by side with the program (loader.js).
      const fetched = await Promise.all(names.map((name) => Module.page.fetched(name)));
      names.forEach((name, i) => {
        if (fetched[i]) {
          FS.writeFile(files + '/' + name, fetched[i]);
        } else {
          console.warn('quintgr: cannot fetch ' + name);
        }
      });
      Module.page.started();
      const queue = (step) => {
        qgPage.saving = (qgPage.saving || Promise.resolve()).then(step);
        Module.page.storing(qgPage.saving);
      };
      const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('quintgr-scores') : null;
      if (channel) channel.onmessage = () => queue(() => sync(true));
      const rename = FS.rename;
      FS.rename = (from, to) => {
        rename(from, to);
        let stored = false;
        try {
          stored = FS.lookupPath(to).node.mount.type === IDBFS;
        } catch (e) {
          // Not there after all: nothing to store.
        }
        if (!stored) return;
        queue(() => sync(false).then(() => {
          if (channel) channel.postMessage('stored');
        }));
      };
    });
  },
});

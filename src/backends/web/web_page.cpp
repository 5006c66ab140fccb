// SPDX-License-Identifier: MIT
// The JavaScript side of the web backend, kept small: every function here
// does one thing to the page, the canvas, Web Audio or the file system.
//
// High scores: the folder of the high-score file is emscripten's IDBFS, the
// browser's IndexedDB seen as files. It is loaded before the program starts,
// and stored again whenever a file is renamed into it, which is how the
// high-score rewrite ends (a complete temporary file renamed over the old
// one). IDBFS stores all changes of one sync in one IndexedDB transaction,
// so a page closed during a sync keeps the old list or gets the new one,
// never part of it. Syncs run one after another; Module.qgSaving is the
// promise of the last one, which the page waits for when the program ends.
// Other pages of the game open in the same browser are told of each store
// and load the folder again, so that a game ending there merges its results
// into the list as it now is instead of writing back an older one.
#include "backends/web/web_page.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

// clang-format off
EM_JS(void, qg_show_pixels, (const void* pixels), {
  if (!Module.qgPicture) {
    const picture = document.createElement("canvas");
    picture.width = 640;
    picture.height = 350;
    Module.qgPicture = picture;
    Module.qgImage = picture.getContext("2d").createImageData(640, 350);
  }
  Module.qgImage.data.set(HEAPU8.subarray(pixels, pixels + 640 * 350 * 4));
  Module.qgPicture.getContext("2d").putImageData(Module.qgImage, 0, 0);
});

EM_JS(void, qg_place_canvas, (int x, int y, int w, int h), {
  const canvas = document.getElementById("screen");
  if (!canvas) return;
  const s = canvas.style;
  s.left = x + "px";
  s.top = y + "px";
  s.width = w + "px";
  s.height = h + "px";
});

EM_JS(void, qg_draw, (), {
  const canvas = document.getElementById("screen");
  const picture = Module.qgPicture;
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
    let big = Module.qgBig;
    if (!big) big = Module.qgBig = document.createElement("canvas");
    const bw = 640 * Math.ceil(w / 640), bh = 350 * Math.ceil(h / 350);
    if (big.width !== bw || big.height !== bh) {
      big.width = bw;
      big.height = bh;
    }
    const b = big.getContext("2d", {alpha: false});
    b.imageSmoothingEnabled = false;
    b.drawImage(picture, 0, 0, bw, bh);
    source = big;
  }
  const ctx = canvas.getContext("2d", {alpha: false});
  ctx.imageSmoothingEnabled = source !== picture;
  ctx.imageSmoothingQuality = "high";
  ctx.drawImage(source, 0, 0, w, h);
});

EM_JS(void, qg_stage_rect, (int* out), {
  const stage = document.getElementById("stage");
  const r = stage ? stage.getBoundingClientRect() : {left: 0, top: 0, width: innerWidth, height: innerHeight};
  HEAP32[out >> 2] = Math.round(r.left);
  HEAP32[(out >> 2) + 1] = Math.round(r.top);
  HEAP32[(out >> 2) + 2] = Math.round(r.width);
  HEAP32[(out >> 2) + 3] = Math.round(r.height);
  // The stage changes size with the page's controls too (a field or the
  // answer buttons showing); the program hears of it as of a resized window.
  if (stage && !Module.qgStageObserved && typeof ResizeObserver === "function") {
    Module.qgStageObserved = true;
    new ResizeObserver(() => window.dispatchEvent(new Event("resize"))).observe(stage);
  }
});

// Full screen is the page's (controls.js), so its button and Alt+Enter do
// the same.
EM_JS(void, qg_toggle_fullscreen, (), {
  if (window.QG && QG.toggleFullscreen) QG.toggleFullscreen();
});

EM_ASYNC_JS(void, qg_wait, (double ms), {
  await new Promise((resolve) => {
    let timer = 0;
    const done = () => {
      clearTimeout(timer);
      Module.qgWake = null;
      resolve();
    };
    if (ms >= 0) timer = setTimeout(done, ms);
    Module.qgWake = done;
  });
});

EM_JS(void, qg_wake, (), {
  if (Module.qgWake) Module.qgWake();
});

EM_JS(void, qg_report_state, (int waiting, double keys), {
  Module.qgWaitingForKey = !!waiting;
  Module.qgKeysReceived = keys;
});

EM_JS(void, qg_report_asking, (int what), {
  Module.qgAsking = what;
  if (window.QG && QG.asking) QG.asking(what);
});

EM_JS(int, qg_typing_in_page, (), {
  return window.QG && QG.typingInPage && QG.typingInPage() ? 1 : 0;
});

// Pointer events: one action per tap (no mouse events made up from touches).
// A press counts on the picture only, a release and a move anywhere; touch
// and pen tell the program to leave its arrow out. No listener here calls
// preventDefault: the canvas's touch-action keeps the browser from scrolling
// or zooming under a finger.
EM_JS(void, qg_listen_pointer, (int on), {
  Module.qgListening = !!on;
  if (!on || Module.qgPointerListeners) return;
  Module.qgPointerListeners = true;
  const canvas = document.getElementById("screen");
  const send = (down, e) => {
    if (Module.qgListening) Module._qg_pointer(down, e.clientX, e.clientY, e.buttons, e.pointerType === "mouse" ? 0 : 1);
  };
  canvas.addEventListener("pointerdown", (e) => send(1, e));
  for (const type of ["pointerup", "pointercancel", "pointermove"]) window.addEventListener(type, (e) => send(0, e));
});

// The audio context starts inside a user gesture that lets it, and is
// resumed inside one when the browser has suspended it: a key up, a pointer
// up, a click or a touch end, once the page has been activated (a Shift or
// Alt alone does not activate it).
EM_JS(void, qg_listen_for_audio_unlock, (int muted), {
  Module.qgMuted = Module.qgMuted || !!muted;
  const unlock = () => {
    if (Module.qgMuted) return;
    const activation = navigator.userActivation;
    if (activation && !activation.isActive && !activation.hasBeenActive) return;
    const a = Module.qgAudio;
    if (a) {
      if (a.ctx.state !== "running") {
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
      osc.type = "square";
      gain.gain.value = 0;
      osc.connect(gain);
      gain.connect(ctx.destination);
      osc.start();
      // A silent context is suspended after a few seconds, so that an idle
      // page costs no audio processing.
      const rest = () => {
        clearTimeout(Module.qgAudio.rest);
        Module.qgAudio.rest = setTimeout(() => ctx.suspend(), 3000);
      };
      Module.qgAudio = {ctx: ctx, osc: osc, gain: gain, rest: 0, idle: rest};
      rest();
    } catch (e) {
      console.warn("quintgr: no sound:", e);
    }
  };
  for (const type of ["keyup", "pointerup", "click", "touchend"]) {
    window.addEventListener(type, unlock, {capture: true, passive: true});
  }
});

EM_JS(void, qg_tone, (int hz), {
  const a = Module.qgAudio;
  if (!a) return;
  if (Module.qgMuted) hz = 0;
  const t = a.ctx.currentTime;
  const g = a.gain.gain;
  g.cancelScheduledValues(t);
  g.setValueAtTime(g.value, t);
  if (hz > 0) {
    clearTimeout(a.rest);
    if (a.ctx.state !== "running") a.ctx.resume().catch(() => {});
    a.osc.frequency.setValueAtTime(hz, t);
    g.linearRampToValueAtTime(0.18, t + 0.003);
  } else {
    g.linearRampToValueAtTime(0, t + 0.003);
    a.idle();
  }
});

EM_JS(void, qg_bell, (), {
  const a = Module.qgAudio;
  if (!a || Module.qgMuted) return;
  if (a.ctx.state !== "running") a.ctx.resume().catch(() => {});
  const t = a.ctx.currentTime;
  const osc = a.ctx.createOscillator();
  const gain = a.ctx.createGain();
  osc.type = "square";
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
});

EM_JS(char*, qg_address_options, (), {
  const decode = (s) => {
    try {
      s = decodeURIComponent(s.split("+").join(" "));
    } catch (e) {
    }
    return s.split(String.fromCharCode(13)).join(" ").split(String.fromCharCode(10)).join(" ");
  };
  let text = "";
  for (const part of window.location.search.slice(1).split("&")) {
    if (!part) continue;
    const eq = part.indexOf("=");
    text += (eq < 0 ? decode(part) : decode(part.slice(0, eq)) + "=" + decode(part.slice(eq + 1))) + String.fromCharCode(10);
  }
  const size = lengthBytesUTF8(text) + 1;
  const p = _malloc(size);
  if (p) stringToUTF8(text, p, size);
  return p;
});

EM_JS(void, qg_console_message, (const char* text), {
  console.warn(UTF8ToString(text));
});

EM_JS(void, qg_below_picture, (const char* kind, const char* text), {
  if (window.qgBelowPicture) window.qgBelowPicture(UTF8ToString(kind), UTF8ToString(text));
});

EM_ASYNC_JS(void, qg_prepare_files, (const char* folderPtr, const char* namesPtr, const char* filesPtr), {
  const folder = UTF8ToString(folderPtr);
  const names = UTF8ToString(namesPtr).split(String.fromCharCode(10)).filter((n) => n);
  const files = UTF8ToString(filesPtr);
  const sync = (populate) => new Promise((resolve) => {
    FS.syncfs(populate, (err) => {
      if (err) console.warn("quintgr: the browser storage failed:", err);
      resolve();
    });
  });
  FS.mkdirTree(folder);
  FS.mkdirTree(files);
  try {
    FS.mount(IDBFS, {}, folder);
    await sync(true);
  } catch (e) {
    console.warn("quintgr: no browser storage, high scores last only as long as the page:", e);
  }
  // The page fetched them side by side with the program (loader.js).
  const fetched = await Promise.all(names.map((name) => Module.qgFetched(name)));
  names.forEach((name, i) => {
    if (fetched[i]) {
      FS.writeFile(files + "/" + name, fetched[i]);
    } else {
      console.warn("quintgr: cannot fetch " + name);
    }
  });
  if (Module.qgStarted) Module.qgStarted();
  const queue = (step) => {
    Module.qgSaving = (Module.qgSaving || Promise.resolve()).then(step);
  };
  const channel = typeof BroadcastChannel === "function" ? new BroadcastChannel("quintgr-scores") : null;
  if (channel) channel.onmessage = () => queue(() => sync(true));
  const rename = FS.rename;
  FS.rename = (from, to) => {
    rename(from, to);
    let stored = false;
    try {
      stored = FS.lookupPath(to).node.mount.type === IDBFS;
    } catch (e) {
    }
    if (!stored) return;
    queue(() => sync(false).then(() => {
      if (channel) channel.postMessage("stored");
    }));
  };
});
// The computer's Web Worker. Module.qgAi holds it and the state of the
// request in flight: 0 pending, 1 done (answer in cell), -1 failed; thinkMs
// lists how long each choice took, answered, for the benchmark.
EM_JS(void, qg_ai_post, (int prepare, const void* table, int builtIn, const void* board, int card, const void* dealt,
                         int level, int work, double seedLow, double seedHigh), {
  let ai = Module.qgAi;
  const failed = (why) => {
    ai.state = -1;
    console.error("quintgr: the computer cannot play: " + why);
    if (window.QG && QG.status) QG.status("The computer cannot play: " + why + ".", true);
  };
  if (!ai) {
    ai = Module.qgAi = {state: 1, cell: [0, 0], worker: null, postedAt: 0, thinkMs: []};
    try {
      ai.worker = new Worker("ai_worker.js");
      ai.worker.onmessage = (e) => {
        const m = e.data;
        if (m.failed) {
          failed(m.failed);
        } else {
          if (m.cell) {
            ai.cell = m.cell;
            ai.thinkMs.push(performance.now() - ai.postedAt);
          }
          ai.state = 1;
        }
      };
      ai.worker.onerror = (e) => {
        e.preventDefault();
        failed("its files (ai_worker.js, quintgr-ai.js) could not be loaded");
      };
    } catch (e) {
      ai.worker = null;
    }
  }
  if (!ai.worker) {
    failed("this browser has no Web Workers");
    return;
  }
  if (ai.state === -1) return;
  ai.state = 0;
  ai.postedAt = performance.now();
  const bytes = (p, n) => Array.from(HEAPU8.subarray(p, p + n));
  if (prepare) {
    ai.worker.postMessage({prepare: bytes(table, 10), builtIn: !!builtIn});
  } else {
    ai.worker.postMessage({choose: {board: bytes(board, 25), card: card, dealt: bytes(dealt, 53), table: bytes(table, 10),
                                    level: level, work: work, seedLow: seedLow, seedHigh: seedHigh}});
  }
});

EM_JS(int, qg_ai_state, (int* cell), {
  const ai = Module.qgAi;
  if (!ai) return -1;
  if (ai.state === 1) {
    HEAP32[cell >> 2] = ai.cell[0];
    HEAP32[(cell >> 2) + 1] = ai.cell[1];
  }
  return ai.state;
});
// clang-format on

}  // namespace

namespace platform::web {

void ShowPixels(const std::uint32_t* pixels) {
  qg_show_pixels(pixels);
  qg_draw();
}
void PlaceCanvas(int x, int y, int w, int h) {
  qg_place_canvas(x, y, w, h);
  qg_draw();
}
void StageRect(int& x, int& y, int& width, int& height) {
  int r[4] = {0, 0, 0, 0};
  qg_stage_rect(r);
  x = r[0];
  y = r[1];
  width = r[2];
  height = r[3];
}
void ToggleFullscreen() { qg_toggle_fullscreen(); }
void Wait(double ms) { qg_wait(ms); }
void Wake() { qg_wake(); }
void ReportState(bool waitingForKey, long keysReceived) {
  qg_report_state(waitingForKey ? 1 : 0, static_cast<double>(keysReceived));
}
void ReportAsking(int what) { qg_report_asking(what); }
void ListenToPointer(bool on) { qg_listen_pointer(on ? 1 : 0); }
bool TypingInPage() { return qg_typing_in_page() != 0; }
void ListenForAudioUnlock(bool muted) { qg_listen_for_audio_unlock(muted ? 1 : 0); }
void Tone(int hz) { qg_tone(hz); }
void Bell() { qg_bell(); }

std::string AddressOptions() {
  char* text = qg_address_options();
  if (!text) return {};
  std::string s(text);
  std::free(text);
  return s;
}

void ConsoleMessage(const std::string& text) { qg_console_message(text.c_str()); }

void ShowChallenges(const std::string& lines) { qg_below_picture("challenges", lines.c_str()); }
void ShowNotice(const std::string& text) { qg_below_picture("notice", text.c_str()); }

void PrepareFiles(const std::string& folder, const std::string& files, const std::string& filesFolder) {
  qg_prepare_files(folder.c_str(), files.c_str(), filesFolder.c_str());
}


void ComputerPrepare(const std::uint8_t* table10, bool builtIn) {
  qg_ai_post(1, table10, builtIn ? 1 : 0, nullptr, 0, nullptr, 0, 0, 0, 0);
}

void ComputerChoose(const std::uint8_t* board25, int card, const std::uint8_t* dealt53, const std::uint8_t* table10,
                    int level, int workPercent, std::uint64_t seed) {
  qg_ai_post(0, table10, 0, board25, card, dealt53, level, workPercent, static_cast<double>(seed & 0xFFFFFFFFu),
             static_cast<double>(seed >> 32));
}

WorkerState ComputerAnswer(int& column, int& row) {
  int cell[2] = {0, 0};
  const int state = qg_ai_state(cell);
  if (state == 1) {
    column = cell[0];
    row = cell[1];
    return WorkerState::Done;
  }
  return state == 0 ? WorkerState::Pending : WorkerState::Failed;
}

}  // namespace platform::web

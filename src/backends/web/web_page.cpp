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

EM_JS(int, qg_window_width, (), { return window.innerWidth | 0; });
EM_JS(int, qg_window_height, (), { return window.innerHeight | 0; });

EM_JS(void, qg_toggle_fullscreen, (), {
  const d = document;
  if (d.fullscreenElement || d.webkitFullscreenElement) {
    (d.exitFullscreen || d.webkitExitFullscreen).call(d);
  } else {
    const e = d.documentElement;
    const request = e.requestFullscreen || e.webkitRequestFullscreen;
    if (request) {
      const p = request.call(e);
      if (p && p.catch) p.catch(() => {});
    }
  }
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

EM_JS(void, qg_unlock_audio, (), {
  if (Module.qgAudio) return;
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
});

EM_JS(void, qg_tone, (int hz), {
  const a = Module.qgAudio;
  if (!a) return;
  const t = a.ctx.currentTime;
  const g = a.gain.gain;
  g.cancelScheduledValues(t);
  g.setValueAtTime(g.value, t);
  if (hz > 0) {
    clearTimeout(a.rest);
    if (a.ctx.state !== "running") a.ctx.resume();
    a.osc.frequency.setValueAtTime(hz, t);
    g.linearRampToValueAtTime(0.18, t + 0.003);
  } else {
    g.linearRampToValueAtTime(0, t + 0.003);
    a.idle();
  }
});

EM_JS(void, qg_bell, (), {
  const a = Module.qgAudio;
  if (!a) return;
  if (a.ctx.state !== "running") a.ctx.resume();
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
  for (const name of names) {
    try {
      const response = await fetch(name);
      if (!response.ok) throw new Error(response.status + " " + response.statusText);
      FS.writeFile(files + "/" + name, new Uint8Array(await response.arrayBuffer()));
    } catch (e) {
      console.warn("quintgr: cannot fetch " + name + ":", e);
    }
  }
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
void WindowSize(int& width, int& height) {
  width = qg_window_width();
  height = qg_window_height();
}
void ToggleFullscreen() { qg_toggle_fullscreen(); }
void Wait(double ms) { qg_wait(ms); }
void Wake() { qg_wake(); }
void ReportState(bool waitingForKey, long keysReceived) {
  qg_report_state(waitingForKey ? 1 : 0, static_cast<double>(keysReceived));
}
void UnlockAudio() { qg_unlock_audio(); }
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

void PrepareFiles(const std::string& folder, const std::string& files, const std::string& filesFolder) {
  qg_prepare_files(folder.c_str(), files.c_str(), filesFolder.c_str());
}

}  // namespace platform::web

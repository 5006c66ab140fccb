// SPDX-License-Identifier: MIT
// Drives the real program in its window under a virtual X server: a shell
// script types keys and clicks with xdotool, shoots the window with
// ImageMagick's import and closes it as a window manager's close button does
// (python3 sends the message). Header only: it is compiled into the test
// program, which knows where the source tree is.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "backends/headless/png_io.h"
#include "e2e.h"

namespace e2e {

struct Box {
  int x1, y1, x2, y2;
  bool Contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// Compares a 640x480 shot of the window, scaled back to 640x350 with the
// renderer's nearest-neighbour rows, with a headless 640x350 shot, outside
// the masked boxes. Returns a description of the differences, "" when none.
inline std::string CompareWithHeadless(const std::string& windowPng, const std::string& headlessPng,
                                       const std::vector<Box>& masks) {
  platform::RgbImage win, ref;
  std::string error;
  if (!platform::ReadRgbPng(windowPng, win, error)) return "window shot: " + error;
  if (!platform::ReadRgbPng(headlessPng, ref, error)) return "headless shot: " + error;
  if (win.width != 640 || win.height != 480) {
    return "window shot is " + std::to_string(win.width) + "x" + std::to_string(win.height);
  }
  if (ref.width != 640 || ref.height != 350) return "headless shot has the wrong size";
  int differing = 0;
  std::ostringstream first;
  for (int y = 0; y < 350; ++y) {
    const int wy = (2 * y + 1) * 480 / 700;  // the window row whose centre falls in picture row y
    for (int x = 0; x < 640; ++x) {
      bool masked = false;
      for (const Box& b : masks) masked = masked || b.Contains(x, y);
      if (masked) continue;
      const platform::Rgb a = win.pixels[static_cast<std::size_t>(wy * 640 + x)];
      const platform::Rgb b = ref.pixels[static_cast<std::size_t>(y * 640 + x)];
      if (a.r != b.r || a.g != b.g || a.b != b.b) {
        if (differing++ < 5) {
          first << " (" << x << "," << y << ") window " << int(a.r) << "," << int(a.g) << "," << int(a.b)
                << " headless " << int(b.r) << "," << int(b.g) << "," << int(b.b);
        }
      }
    }
  }
  if (differing == 0) return "";
  return std::to_string(differing) + " pixels differ:" + first.str();
}

// The clock box, which shows the time of the run.
inline const Box kClockBox{446, 0, 484, 27};

// A build without the window says so when it is asked to open one.
inline bool BuiltWithoutWindow() {
  static const bool without = [] {
    // With the points file, start-up does not wait for a key first.
    const std::string dir = MakeGameDirWithPoints("window-probe");
    const RunResult r = RunCommand(
        dir, {"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", QuintgrPath(), "--no-mouse", "--mute"});
    return r.err.find("built without a window") != std::string::npos;
  }();
  return without;
}

inline bool WindowToolsMissing() {
  for (const char* tool : {"xvfb-run", "xdotool", "import", "python3"}) {
    if (std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) != 0) return true;
  }
  return false;
}

#define SKIP_WITHOUT_WINDOW() \
  if (e2e::BuiltWithoutWindow()) GTEST_SKIP() << "built without the window"

#define SKIP_WITHOUT_X_TOOLS()  \
  SKIP_WITHOUT_WINDOW();        \
  if (e2e::WindowToolsMissing()) GTEST_SKIP() << "needs xvfb-run, xdotool, import and python3"

// Asks a window to close the way a window manager's close button does (there
// is no window manager under Xvfb): the WM_DELETE_WINDOW message of the
// WM_PROTOCOLS client message.
inline constexpr char kCloseWindowPy[] = R"py(import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
x.XFlush.argtypes = [ctypes.c_void_p]
d = x.XOpenDisplay(None)
w = int(sys.argv[1])
e = Event()
e.xclient.type = 33
e.xclient.window = w
e.xclient.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
e.xclient.format = 32
e.xclient.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(d, w, 0, 0, ctypes.byref(e))
x.XFlush(d)
)py";

// Shell helpers for the driver scripts: start the program in its window
// (start_wm first, for a window manager), wait for transcript lines, a file
// or a window size, shoot the window, close it, wait for the program's end
// and print "exit=CODE". Every xdotool, import and close step is bounded,
// and one that fails ends the drive with "step failed: STEP (exit N)" and
// its error output. A sanitized build reads the suppressions of the window
// libraries' memory; other builds ignore them.
inline constexpr char kDriverPrelude[] = R"sh(set -u
unset SDL_VIDEODRIVER SDL_RENDER_DRIVER
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$DIR/audio.raw"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$SUPPRESSIONS:print_suppressions=0"
cd "$DIR"
PID=
WM=
exec 9>&1  # the driver's output, reached from inside $(...) too
# step NAME COMMAND...: runs a step of the drive (for at most 30 s); when it
# fails, the driver ends with the step's name, exit code and error output.
step() {
  name=$1; shift
  if timeout 30 "$@" 2>"$DIR/step.err"; then cat "$DIR/step.err" >&2; return 0; else rc=$?; fi
  fail "$name (exit $rc)"
}
# fail WHAT: ends the driver with what failed and the last step's error output.
fail() {
  { echo "step failed: $1"; sed 's/^/  /' "$DIR/step.err"; } >&9
  [ -z "$PID" ] || kill -9 "$PID" 2>/dev/null
  [ -z "$WM" ] || kill "$WM" 2>/dev/null
  kill -TERM $$
  exit 1
}
# xdotool decodes what it types by the locale: C.UTF-8 is on every Debian
# system, so letters beyond ASCII arrive whatever the caller's locale.
xdotool() { step "xdotool $*" env LC_ALL=C.UTF-8 xdotool "$@"; }
import() { step "import $*" env import "$@"; }
# A window manager on this display (for full screen and resizing): openbox,
# ready once it runs its start-up command; no user configuration is read.
start_wm() {
  mkdir -p "$DIR/wm-config"
  XDG_CONFIG_HOME="$DIR/wm-config" openbox --sm-disable --startup "touch '$DIR/wm-ready'" \
    >"$DIR/wm.txt" 2>&1 &
  WM=$!
  waitfile "$DIR/wm-ready" || { echo "step failed: start openbox"; sed 's/^/  /' "$DIR/wm.txt"; exit 1; }
}
start() {
  "$QUINTGR" --scale=1 --log="$DIR/log.txt" "$@" >"$DIR/out.txt" 2>"$DIR/err.txt" &
  PID=$!
  # Searched for again and again rather than with --sync: a window that goes
  # away during the search fails it (the program drops its first window when
  # it picks its renderer; a window manager makes and drops some).
  i=0
  while :; do
    WID=$(env LC_ALL=C.UTF-8 xdotool search --onlyvisible --name '^Quintagridell( - .*)?$' 2>"$DIR/step.err" |
      head -n 1)
    [ -n "$WID" ] && break
    i=$((i + 1)); [ $i -gt 400 ] && fail "find the window (none after 20 s)"
    sleep 0.05
  done
  xdotool windowfocus --sync "$WID"
  sleep 0.5
}
waitlog() {  # COUNT PATTERN: wait until the transcript has COUNT matching lines
  i=0
  while [ "$(grep -c -- "$2" "$DIR/log.txt" 2>/dev/null)" -lt "$1" ]; do
    i=$((i + 1)); [ $i -gt 400 ] && { echo "timeout waiting for $2"; return 1; }
    sleep 0.05
  done
}
shoot() { sleep 0.5; import -window "$WID" "$DIR/$1.png"; }
waitsize() {  # WIDTH HEIGHT: wait until the window has that size
  i=0
  while :; do
    eval "$(xdotool getwindowgeometry --shell "$WID")"
    [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ] && break
    i=$((i + 1)); [ $i -gt 100 ] && { echo "timeout waiting for the size $1x$2 (it is ${WIDTH}x$HEIGHT)"; return 1; }
    sleep 0.05
  done
  sleep 0.3
}
waitfile() {
  i=0
  while [ ! -e "$1" ]; do
    i=$((i + 1)); [ $i -gt 400 ] && { echo "timeout waiting for $1"; return 1; }
    sleep 0.05
  done
}
finish() {
  step "close the window" python3 "$DIR/close.py" "$WID"
  waitexit
}
waitexit() {
  i=0
  while kill -0 $PID 2>/dev/null; do
    i=$((i + 1)); [ $i -gt 100 ] && { echo "still running"; kill -9 $PID; break; }
    sleep 0.05
  done
  wait $PID
  echo "exit=$?"
  [ -z "$WM" ] || { kill "$WM" 2>/dev/null; wait "$WM" 2>/dev/null; }
}
)sh";

struct WindowRun {
  RunResult driver;  // the driver script's own output: "exit=N" at the end
  std::string log, out, err;  // the program's transcript, standard output and error
};

// Runs the driver prelude and body under xvfb-run in dir.
inline WindowRun RunInWindow(const std::string& dir, const std::string& body) {
  WriteFile(dir + "/close.py", kCloseWindowPy);
  WriteFile(dir + "/driver.sh", "DIR='" + dir + "'\nQUINTGR='" + QuintgrPath() + "'\nSUPPRESSIONS='" +
                                    QG_SOURCE_DIR + "/tests/support/lsan.supp'\n" + kDriverPrelude + body);
  WindowRun run;
  run.driver = RunCommand(dir, {"/usr/bin/env", "xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "/bin/sh",
                                dir + "/driver.sh"});
  run.log = ReadFile(dir + "/log.txt");
  run.out = ReadFile(dir + "/out.txt");
  run.err = ReadFile(dir + "/err.txt");
  return run;
}

// The xdotool keys that place one card: from the centre cell to (column,
// row), then Return; each key after a space.
inline std::string XKeysToPlace(int column, int row) {
  std::string keys;
  for (const std::string& arrow : ArrowsTo(column, row)) keys += " " + arrow;
  return keys + " Return";
}

}  // namespace e2e

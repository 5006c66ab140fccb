# SPDX-License-Identifier: MIT
"""The browser page under test: a static server for build-web/site, headless
Chromium driven by Selenium, the canvas read back, PNG files read, and the
native headless program run for the screens to compare with.

Debian's Selenium loads only in /usr/bin/python3."""

import base64
import contextlib
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.keys import Keys

WIDTH, HEIGHT = 640, 350


def read_png(data):
    """8-bit RGB, RGBA or palette PNG (not interlaced) -> bytes of RGB rows."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, palette = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and interlace == 0 and colour in (2, 3, 6), "unsupported PNG"
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat += body
    channels = {2: 3, 3: 1, 6: 4}[colour]
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    out = bytearray()
    for line in rows:
        if colour == 3:
            for i in line:
                out += palette[3 * i:3 * i + 3]
        elif colour == 2:
            out += line
        else:
            for i in range(0, len(line), 4):
                out += line[i:i + 3]
    assert (width, height) == (WIDTH, HEIGHT), "a screen is 640x350"
    return bytes(out)


def differences(a, b, region=None):
    """Pixels that differ between two RGB screens, inside region
    (x0, y0, x1, y1, exclusive ends) when given."""
    x0, y0, x1, y1 = region or (0, 0, WIDTH, HEIGHT)
    found = []
    for y in range(y0, y1):
        for x in range(x0, x1):
            i = 3 * (y * WIDTH + x)
            if a[i:i + 3] != b[i:i + 3]:
                found.append((x, y))
    return found


sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import web_serve  # noqa: E402

_servers = {}


@contextlib.contextmanager
def site_server(folder):
    """The site served as tools/web.sh serves it (the precompressed copies);
    yields its address."""
    server = web_serve.make_server(folder)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    url = "http://127.0.0.1:%d/" % server.server_address[1]
    _servers[url] = server
    try:
        yield url
    finally:
        del _servers[url]
        server.shutdown()
        server.server_close()


def served(url):
    """What the server at url has sent: .sent bytes, .requests [(path, encoding)]."""
    return _servers[url].counter


def _parsed(name, value):
    """A data attribute's text as the value it stands for."""
    if value is None:
        return None
    if name in ("thinkMs", "answeredAt"):
        return [float(v) for v in value.split()]
    if value in ("true", "false"):
        return value == "true"
    try:
        return int(value)
    except ValueError:
        return value


# Every task of the page's main thread over 50 ms, from the Long Tasks API,
# with its start time; installed before the page's own scripts run.
LONG_TASKS = """
window.qgLongTasks = [];
if (window.PerformanceObserver && PerformanceObserver.supportedEntryTypes.includes('longtask')) {
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.qgLongTasks.push([e.startTime, e.duration]);
  }).observe({type: 'longtask', buffered: true});
}
"""


@contextlib.contextmanager
def browser(width=1024, height=768, phone=False):
    """Headless Chromium; phone: a 390x844 touch screen in portrait."""
    profile = tempfile.mkdtemp(prefix="quintgr-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    args = ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--autoplay-policy=no-user-gesture-required", "--user-data-dir=" + profile,
            "--window-size=%d,%d" % (width, height)]
    if os.geteuid() == 0:
        args.append("--no-sandbox")  # Chromium refuses to run as root with its sandbox
    for a in args:
        options.add_argument(a)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": LONG_TASKS})
        if phone:
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                   {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True})
            driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        yield Page(driver)
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


class Page:
    def __init__(self, driver):
        self.driver = driver
        self.keys = 0  # keys sent since the page was (re)loaded

    def open(self, url):
        self.driver.get(url)
        self.keys = 0

    def state(self, name):
        """What the page tells a test (HACKING.md): a data attribute of the
        canvas #screen (waitingForKey, keysReceived, asking, ended, sound,
        muted; thinkMs and answeredAt, lists of milliseconds), as a bool, a
        number, a list or a string; None while it is not set."""
        value = self.driver.execute_script(
            "const c = document.getElementById('screen'); return c ? c.dataset[arguments[0]] : undefined;", name)
        return _parsed(name, value)

    def wait_for(self, what, timeout=20):
        end = time.time() + timeout
        while time.time() < end:
            if what():
                return True
            time.sleep(0.01)
        state = [self.state("waitingForKey"), self.state("keysReceived")]
        raise AssertionError("the page did not get there in %d s (waiting for a key, keys received: %s; sent %d)"
                             % (timeout, state, self.keys))

    def wait_for_key_read(self, timeout=20):
        """Until the program has taken every key sent and waits for another."""
        self.wait_for(lambda: self.driver.execute_script(
            "const d = (document.getElementById('screen') || {}).dataset || {};"
            "return d.waitingForKey === 'true' && Number(d.keysReceived) >= arguments[0];", self.keys), timeout)

    def press(self, *keys):
        """Real key presses; each item is a string of characters or a Keys value."""
        if not keys:
            return
        chain = ActionChains(self.driver)
        for k in keys:
            chain.send_keys(k)
            self.keys += 1 if _is_special(k) else len(k)
        chain.perform()

    def alt_enter(self):
        ActionChains(self.driver).key_down(Keys.ALT).send_keys(Keys.ENTER).key_up(Keys.ALT).perform()

    def click(self, x, y):
        """A left click on the pixel (x, y) of the 640x350 picture."""
        px, py = self._viewport(x, y)
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(px, py).click()
        actions.perform()

    def tap(self, x, y):
        """A touch tap on the pixel (x, y) of the picture."""
        px, py = self._viewport(x, y)
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": "touchStart", "touchPoints": [{"x": px, "y": py}]})
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def tap_element(self, element_id):
        """A touch tap in the middle of an element of the page."""
        x, y = self.driver.execute_script(
            "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
            "return [r.left + r.width / 2, r.top + r.height / 2];", element_id)
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def shown(self, element_id):
        return self.driver.execute_script(
            "const e = document.getElementById(arguments[0]);"
            "return !!e && !e.hidden && e.getClientRects().length > 0;", element_id)

    def _viewport(self, x, y):
        rect = self.driver.execute_script(
            "const r = document.getElementById('screen').getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height];")
        return int(rect[0] + (x + 0.5) * rect[2] / WIDTH), int(rect[1] + (y + 0.5) * rect[3] / HEIGHT)

    def long_tasks(self, since=0.0):
        """Durations (ms) of the main thread's tasks over 50 ms that started
        after since (the page's performance.now() milliseconds)."""
        tasks = self.driver.execute_script("return window.qgLongTasks || [];")
        return [d for start, d in tasks if start >= since]

    def now(self):
        return self.driver.execute_script("return performance.now();")

    def canvas(self):
        """The picture the page shows, as the program gave it (640x350)."""
        url = self.driver.execute_script("return document.getElementById('picture').toDataURL('image/png');")
        return read_png(base64.b64decode(url.split(",", 1)[1]))

    def console(self):
        return [e["message"] for e in self.driver.get_log("browser")]


def _is_special(k):
    return len(k) == 1 and "\ue000" <= k <= "\uf8ff"


def run_native(quintgr, site, folder, options, script):
    """Plays the native program headless in folder (made with the site's deck
    and points file); the screen files land there."""
    os.makedirs(folder, exist_ok=True)
    for name in ("cards.tpg", "quintgr.ini"):
        shutil.copy(os.path.join(site, name), folder)
    with open(os.path.join(folder, "script.txt"), "w") as f:
        f.write(script)
    # The native runs keep no game history unless asked to: none in the user's folder.
    if not any(o.startswith("--history=") for o in options):
        options = ["--no-history", *options]
    return subprocess.run([quintgr, "--headless", "--script=script.txt", "--dump=.", *options],
                          cwd=folder, capture_output=True, text=True, timeout=120)


def load_shot(folder, name):
    with open(os.path.join(folder, name + ".png"), "rb") as f:
        return read_png(f.read())


__all__ = ["Keys", "browser", "site_server", "run_native", "load_shot", "differences", "WIDTH", "HEIGHT"]

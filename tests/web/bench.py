#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Benchmarks of the browser build (figures, not a test):
  - transfer size of quintgr.wasm + quintgr.js, of the computer's engine
    (quintgr-ai.wasm + .js) and of its values file, as files and
    gzip-compressed;
  - time from opening the page to the rules screen waiting for a name, in
    headless Chromium (median of 5 loads, the first with an empty cache);
  - against the computer: time from the name's Enter (the first card placed
    at once by a key typed ahead) to the computer's first card, from a page
    just opened; the computer's think time per card; the longest task of the
    page's main thread over a whole game (Long Tasks API);
  - time from opening the page to its message when it cannot start: opened
    as file://, and with quintgr.wasm missing;
  - CPU that Chromium uses over 10 s while the page waits for a key (rules
    screen with the blinking cursor, a keyboard turn) or a click (a mouse
    turn with the clock running), beside a blank page;
  - the bytes a first visit makes the server send (the service worker
    storing the whole site included), beside the site's compressed size;
  - time from opening the page to the rules screen at 400 kbit/s with
    400 ms latency, the cache empty;
  - time to learn a changed points table in the page, with the browser on
    4 cores and on 1;
  - on an emulated phone, tap to card: from a tap at a given moment of a
    turn to its card on the board (the live region's word of it), and from
    the end of the turn's own 200 ms pause when the tap came before it; a
    mouse click beside it.

  /usr/bin/python3 tests/web/bench.py SITE_FOLDER [first-visit|slow-network|learn|tap]"""

import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page  # noqa: E402
from page import Keys  # noqa: E402
from browser_test import computer_game  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def descendants(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                children.setdefault(int(fields[1]), []).append(int(entry))
            except OSError:
                pass
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        for c in children.get(p, []):
            found.append(c)
            todo.append(c)
    return found


def cpu_seconds(pids):
    total = 0
    for p in pids:
        try:
            with open("/proc/%d/stat" % p) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
        except OSError:
            pass
    return total / TICKS


def cpu_share(p, seconds=10):
    # The page settles first: the last frames, and the sound context that a
    # key started suspends after 3 s of silence.
    time.sleep(4)
    pids = descendants(p.driver.service.process.pid)
    before = cpu_seconds(pids)
    time.sleep(seconds)
    return (cpu_seconds(pids) - before) / seconds * 100


def sizes(site, names, goal):
    total = total_gz = 0
    for name in names:
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        gz = len(gzip.compress(data, 9))
        total += len(data)
        total_gz += gz
        print("%-16s %8d bytes, %8d gzip-compressed" % (name, len(data), gz))
    if len(names) > 1:
        print("%-16s %8d bytes, %8d gzip-compressed%s" % ("together", total, total_gz, goal))


def computer_figures(p, url):
    for level in ("normal", "hard"):
        p.open(url + "index.html?no-mouse&computer=%s&deal=1" % level)
        p.wait_for_key_read()
        start = p.now()
        p.press("Ann", Keys.ENTER, Keys.ENTER)
        p.wait_for(lambda: p.state("answeredAt") is not None, 60)
        first = p.state("answeredAt")[0] - start
        print("%-6s last name to the computer's first card: %5.0f ms (the page just opened)" % (level, first))

    script, turns = computer_game("hard", 1)
    p.open(url + "index.html?no-mouse&computer=hard&deal=1")
    p.wait_for_key_read()
    p.press("Ann", Keys.ENTER)
    p.wait_for_key_read()
    since = p.now()
    for keys in turns[:-1]:
        p.press(*keys)
        p.wait_for_key_read(timeout=60)
    think = p.state("thinkMs")
    tasks = p.driver.execute_script("return window.qgLongTasks || []")
    during = [d for start, d in tasks if start >= since]
    print("hard   think time a card over a game: mean %.0f ms, max %.0f ms (one thread, in the worker)"
          % (statistics.mean(think), max(think)))
    print("hard   longest main-thread task during the game: %s"
          % ("%.0f ms" % max(during) if during else "none over 50 ms"))
    print("       longest main-thread task at all, loading included: %s"
          % ("%.0f ms" % max(d for _, d in tasks) if tasks else "none over 50 ms"))


def failure_figures(p, site):
    import shutil
    import tempfile

    def to_message(address):
        start = time.time()
        p.open(address)
        while not p.driver.execute_script("const e = document.getElementById('message'); return !!e && !e.hidden;"):
            time.sleep(0.002)
        return (time.time() - start) * 1000

    print("file:// page to its message: %.0f ms (goal: under 2 s)" % to_message("file://" + os.path.join(site, "index.html")))
    with tempfile.TemporaryDirectory(prefix="quintgr-bench-") as work:
        copy = os.path.join(work, "site")
        shutil.copytree(site, copy, ignore=shutil.ignore_patterns("quintgr.wasm", "sw.js"))
        with page.site_server(copy) as url:
            print("page without quintgr.wasm to its message: %.0f ms (goal: under 2 s)" % to_message(url + "index.html"))


def first_visit_figures(site):
    from browser_test import compressed_size
    with page.site_server(site) as url, page.browser() as p:
        p.open(url + "index.html")
        p.wait_for_key_read()
        p.wait_for(lambda: p.driver.execute_script("return !!navigator.serviceWorker.controller"), 60)
        sent, requests = page.served(url).sent, page.served(url).requests
        kind = "brotli" if ("/quintgr.wasm", "br", 200) in requests else "gzip"
        size = compressed_size(site, ".br" if kind == "brotli" else ".gz")
        print("first visit: %d bytes sent for a site of %d bytes %s-compressed: %.3f times (goal: at most 1.1);"
              " %d files sent, %d answered 'not changed'"
              % (sent, size, kind, sent / size, sum(r[2] == 200 for r in requests), sum(r[2] == 304 for r in requests)))


def slow_network_figures(site):
    with page.site_server(site) as url, page.browser() as p:
        p.driver.execute_cdp_cmd("Network.enable", {})
        p.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": False, "latency": 400, "downloadThroughput": 400000 / 8, "uploadThroughput": 400000 / 8})
        p.open(url + "index.html?no-mouse")
        p.wait_for_key_read(timeout=120)
        print("open to rules screen at 400 kbit/s, 400 ms latency, empty cache: %.1f s"
              % (p.now() / 1000))


def learn_figures(site):
    """The learning of a points file that pays 60 for a flush (the rounds, in
    the page's workers), and the computer's first card from the page's
    opening, the browser on the first 4 processors and on 1."""
    import shutil
    import tempfile
    everything = os.sched_getaffinity(0)
    with tempfile.TemporaryDirectory(prefix="quintgr-bench-") as work:
        copy = os.path.join(work, "site")
        shutil.copytree(site, copy)
        ini = os.path.join(copy, "quintgr.ini")
        with open(ini, "rb") as f:
            text = f.read()
        with open(ini, "wb") as f:
            f.write(text.replace(b"Flush\r\n5\r\n", b"Flush\r\n60\r\n"))
        for cores in (4, 1):
            # The browser's processes keep the processors they start on.
            os.sched_setaffinity(0, sorted(everything)[:cores])
            try:
                with page.site_server(copy) as url, page.browser() as p:
                    p.driver.execute_cdp_cmd("Emulation.setHardwareConcurrencyOverride", {"hardwareConcurrency": cores})
                    p.open(url + "index.html?no-mouse&computer=easy&deal=3")
                    p.wait_for_key_read()
                    p.press("Ann", Keys.ENTER, Keys.ENTER)
                    p.wait_for(lambda: bool(p.state("thinkMs")), 240)
                    first = p.state("answeredAt")[0]
                    print("a changed points table on %d core%s: learned in %.1f s%s; the computer's first card"
                          " %.1f s after the page opened"
                          % (cores, "s" if cores > 1 else "", p.state("learnedMs") / 1000,
                             " (goal: at most 4 s)" if cores == 4 else "", first / 1000))
            finally:
                os.sched_setaffinity(0, everything)


def tap_figures(site):
    """Taps (and clicks) at 30, 100, 150, 250 and 400 ms into the left
    player's turns of a two-player game on a phone; the right player taps
    late. A turn starts when the program says the last placement."""
    offsets = [30, 100, 150, 250, 400]
    centre = lambda pl, k: (15 + pl * 355 + (k % 5) * 51 + 25, 40 + (k // 5) * 56 + 28)
    for phone in (True, False):
        with page.site_server(site) as url, page.browser(phone=phone) as p:
            js = p.driver.execute_script
            p.open(url + "index.html?deal=1")
            p.wait_for_key_read()
            if phone:
                field = p.driver.find_element("id", "name-field")
                for name in ("Ann", "Bob"):
                    p.wait_for(lambda: p.shown("name-form"), 5)
                    field.send_keys(name)
                    p.tap_element("name-enter")
                    time.sleep(0.3)
            else:
                p.press("Ann", Keys.ENTER, "Bob", Keys.ENTER)
            js("window.qgHeard = []; window.qgPressed = [];"
               "new MutationObserver(() => qgHeard.push([performance.now(), document.getElementById('live').textContent]))"
               ".observe(document.getElementById('live'), {childList: true, characterData: true, subtree: true});"
               "window.addEventListener('pointerdown', () => qgPressed.push(performance.now()), true);")
            press = p.tap if phone else p.click
            raw, after = {d: [] for d in offsets}, {d: [] for d in offsets}
            time.sleep(1.0)
            for k in range(20):
                heard = js("return qgHeard.length")
                start = js("return qgHeard.length ? qgHeard[qgHeard.length - 1][0] : performance.now()")
                d = offsets[k % len(offsets)]
                while p.now() < start + d:
                    time.sleep(0.001)
                press(*centre(0, k))
                p.wait_for(lambda: js("return qgHeard.length") > heard, 5)
                placed, words = js("return qgHeard[qgHeard.length - 1]")
                assert words.startswith("Ann:"), words
                tapped = js("return qgPressed[qgPressed.length - 1]")
                raw[d].append(placed - tapped)
                after[d].append(placed - max(tapped, start + 200))
                time.sleep(0.5)
                heard = js("return qgHeard.length")
                press(*centre(1, k))
                p.wait_for(lambda: js("return qgHeard.length") > heard, 5)
            print("%s to card (median of 4, ms; goal: under 100 ms after the turn's own pause):"
                  % ("tap" if phone else "click"))
            for d in offsets:
                print("  at %3d ms into the turn: %5.0f from the %s, %5.0f from the pause's end"
                      % (d, statistics.median(raw[d]), "tap" if phone else "click", statistics.median(after[d])))


def main():
    site = os.path.abspath(sys.argv[1])
    if len(sys.argv) > 2:  # one group of figures: first-visit, slow-network, learn
        {"first-visit": first_visit_figures, "slow-network": slow_network_figures,
         "learn": learn_figures, "tap": tap_figures}[sys.argv[2]](site)
        return
    sizes(site, ("quintgr.wasm", "quintgr.js"), " (goal: under 1 MB, 250 KB compressed)")
    sizes(site, ("quintgr-ai.wasm", "quintgr-ai.js", "ai_worker.js", "ai_learn.js"), " (fetched when the computer plays)")
    sizes(site, ("quintgr.values",), "")

    with page.site_server(site) as url, page.browser() as p:
        times = []
        for _ in range(5):
            p.open(url + "index.html?no-mouse")
            while p.state("waitingForKey") is not True:
                time.sleep(0.002)
            times.append(p.driver.execute_script("return performance.now()"))
        print("open to rules screen: median %.0f ms, first load %.0f ms (goal: under 1 s)"
              % (statistics.median(times), times[0]))
        computer_figures(p, url)
        failure_figures(p, site)

        p.open("about:blank")
        print("CPU over 10 s, share of one core (all Chromium processes):")
        print("  blank page                         %5.2f %%" % cpu_share(p))
        p.open(url + "index.html?no-mouse")
        p.wait_for_key_read()
        print("  rules screen, blinking cursor      %5.2f %%" % cpu_share(p))
        p.press("Ann", Keys.ENTER, "Bob", Keys.ENTER)
        p.wait_for_key_read()
        print("  keyboard turn                      %5.2f %%" % cpu_share(p))
        p.open(url + "index.html")
        p.wait_for_key_read()
        p.press("Ann", Keys.ENTER, "Bob", Keys.ENTER)
        time.sleep(1)
        print("  mouse turn, clock running          %5.2f %%" % cpu_share(p))
        p.open(url + "index.html?no-mouse&computer")
        p.wait_for_key_read()
        p.press("Ann", Keys.ENTER, Keys.ENTER)
        time.sleep(2)
        p.wait_for_key_read()
        print("  keyboard turn against the computer %5.2f %%" % cpu_share(p))
    first_visit_figures(site)
    slow_network_figures(site)
    learn_figures(site)
    tap_figures(site)


if __name__ == "__main__":
    main()

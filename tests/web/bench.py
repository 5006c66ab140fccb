#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Benchmarks of the browser build (figures, not a test):
  - transfer size of quintgr.wasm + quintgr.js, as files and gzip-compressed;
  - time from opening the page to the rules screen waiting for a name, in
    headless Chromium (median of 5 loads, the first with an empty cache);
  - CPU that Chromium uses over 10 s while the page waits for a key (rules
    screen with the blinking cursor, a keyboard turn) or a click (a mouse
    turn with the clock running), beside a blank page.

  /usr/bin/python3 tests/web/bench.py SITE_FOLDER"""

import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page  # noqa: E402
from page import Keys  # noqa: E402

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


def main():
    site = os.path.abspath(sys.argv[1])
    total = total_gz = 0
    for name in ("quintgr.wasm", "quintgr.js"):
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        gz = len(gzip.compress(data, 9))
        total += len(data)
        total_gz += gz
        print("%-14s %8d bytes, %8d gzip-compressed" % (name, len(data), gz))
    print("%-14s %8d bytes, %8d gzip-compressed (goal: under 1 MB)" % ("together", total, total_gz))

    with page.site_server(site) as url, page.browser() as p:
        times = []
        for _ in range(5):
            p.open(url + "index.html?no-mouse")
            while not p.driver.execute_script("return !!window.Module && Module.qgWaitingForKey === true"):
                time.sleep(0.002)
            times.append(p.driver.execute_script("return performance.now()"))
        print("open to rules screen: median %.0f ms, first load %.0f ms (goal: under 1 s)"
              % (statistics.median(times), times[0]))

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


if __name__ == "__main__":
    main()

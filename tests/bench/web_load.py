#!/usr/bin/python3
"""The web edition's first load on a slow line: headless Chromium with its
network emulated (1.6 Mbit/s, 150 ms latency; a fresh profile, no cache) opens
the site as the tests' server sends it (a file's .gz copy to a browser taking
gzip, as a static host does). Measured from the navigation: the splash on the
canvas, the name list (its dialog in the program's trace), and the bytes until
then: sent by the server, and arrived whole in the page (a response still
arriving, such as a sound the program went on without, is not counted).
Prints each run and the medians; with --loopback, no emulation.

Usage: /usr/bin/python3 tests/bench/web_load.py [--loopback] [SITE] [RUNS]
       (SITE: build-web/site; RUNS: 3)
"""
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web"))
import browser  # noqa: E402

KBPS, LATENCY_MS = 1600, 150
# The splash: a colourful pixel of its sky where the program's window is.
SPLASH = """(() => { const d = document.getElementById('screen').getContext('2d').getImageData(200, 90, 1, 1).data;
                     return Math.max(d[0], d[1], d[2]) - Math.min(d[0], d[1], d[2]) > 40; })()"""
NAME_LIST = """(() => { try { return Module.FS.readFile('/trace.txt', { encoding: 'utf8' })
                                       .includes(' dialog "NAME_DLOG" '); } catch (e) { return false; } })()"""

# The bytes of the responses the page had whole by a time (its resource timing).
ARRIVED = """performance.getEntriesByType('resource').filter((e) => e.responseEnd <= %f)
                                              .reduce((sum, e) => sum + e.transferSize, 0)"""


def one_load(site, loopback):
    bridge = browser.Bridge(site)
    try:
        if not loopback:
            bridge("emulate", latency=LATENCY_MS, kbps=KBPS)
        bridge("open", query="?trace")
        splash = bridge("timeWhen", expression=SPLASH)
        names = bridge("timeWhen", expression=NAME_LIST)
        arrived = bridge("evaluate", expression=ARRIVED % names)
        return splash / 1000, names / 1000, bridge("stats")["bytes"], arrived
    finally:
        bridge.close()


def main():
    args = sys.argv[1:]
    loopback = "--loopback" in args
    args = [a for a in args if a != "--loopback"]
    site = os.path.abspath(args[0]) if args else browser.SITE
    runs = int(args[1]) if len(args) > 1 else 3
    line = "loopback" if loopback else f"{KBPS / 1000} Mbit/s, {LATENCY_MS} ms"
    print(f"{site} over {line}")
    results = []
    for run in range(runs):
        splash, names, sent, arrived = one_load(site, loopback)
        results.append((splash, names, sent, arrived))
        print(f"run {run + 1}: splash {splash:.2f} s, name list {names:.2f} s; before it {sent / 1e6:.2f} MB sent, "
              f"{arrived / 1e6:.2f} MB arrived whole")
    median = [statistics.median(r[i] for r in results) for i in range(4)]
    print(f"median: splash {median[0]:.2f} s, name list {median[1]:.2f} s; before it {median[2] / 1e6:.2f} MB sent, "
          f"{median[3] / 1e6:.2f} MB arrived whole")


if __name__ == "__main__":
    main()

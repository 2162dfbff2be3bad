#!/usr/bin/python3
"""make bench, the browser part: each program's page weight, and its time to
the first drawing in headless Chromium against the floor, the same window as
static HTML with no WebAssembly (floor.html beside this script).

  first_drawing.py SITE [RUNS]     (SITE: build/web/site; RUNS: 21)

The time is the page's first-contentful-paint, the Paint Timing API's
figure: measured by the browser itself from the start of the navigation to
the first frame that draws text or an image, so it takes in the download,
compiling and instantiating the .wasm, the program's start-up and the
layout, and it is the same measure for the floor. A program's page holds
nothing that draws before the window does (web/program.html.in), so its first
contentful paint is the window's; each run checks that the window (#Form1)
is in the page. Every run is a cold load: the browser's cache is off and the
server forbids caching, so no compiled code is reused. Runs of the pages are
interleaved, and the ratios are of medians from the same run.
"""

import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from browser_run import BrowserSession  # noqa: E402

PROGRAMS = ["alakzat-poli", "alakzat-tipus"]
FLOOR = "alakzat-floor"

FIRST_DRAWING = """
const paint = performance.getEntriesByName("first-contentful-paint")[0];
return [document.getElementById("Form1") !== null, paint ? paint.startTime : null];
"""


def first_drawing_ms(session, page, timeout=30):
    session.driver.get("about:blank")
    session.open(page)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        window_shown, paint = session.driver.execute_script(FIRST_DRAWING)
        if window_shown and paint is not None:
            return paint
        time.sleep(0.02)
    raise RuntimeError(f"{page}: no window or no first contentful paint within {timeout} s")


def kib(size):
    return size / 1024


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    site = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) == 3 else 21
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "floor.html"), "rb") as floor:
        floor_page = floor.read()

    built = [p for p in PROGRAMS if os.path.exists(os.path.join(site, p + ".wasm"))]
    for program in PROGRAMS:
        if program not in built:
            print(f"{program}: not in {site} yet (no .wasm): measuring the floor alone")

    print("Page weight: what a first visit downloads besides the page itself (gzip -9 in brackets)")
    print(f"{'program':<14} {'.wasm KiB':>16} {'.js KiB':>14} {'together KiB':>18}")
    for program in built:
        sizes = []
        for suffix in (".wasm", ".js"):
            with open(os.path.join(site, program + suffix), "rb") as file:
                data = file.read()
            sizes.append((len(data), len(gzip.compress(data, 9))))
        together = (sum(s[0] for s in sizes), sum(s[1] for s in sizes))
        print(f"{program:<14} " + " ".join(f"{kib(raw):8.1f} ({kib(packed):5.1f})" for raw, packed in sizes)
              + f"  {kib(together[0]):9.1f} ({kib(together[1]):5.1f})")
    print(f"{FLOOR:<14} {'':>16} {'':>14}  {kib(len(floor_page)):9.1f}  (the whole page, no script)")

    pages = [FLOOR] + built
    times = {page: [] for page in pages}
    with BrowserSession(site, pages={f"/{FLOOR}.html": floor_page}) as session:
        session.driver.execute_cdp_cmd("Network.enable", {})
        session.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        for page in pages:
            first_drawing_ms(session, page + ".html")  # the browser's own start-up, not counted
        for run in range(runs):
            order = pages[run % len(pages):] + pages[:run % len(pages)]
            for page in order:
                times[page].append(first_drawing_ms(session, page + ".html"))
        problems = session.problems()

    print()
    print(f"First drawing in headless Chromium (first-contentful-paint), medians of {runs} interleaved cold loads")
    print(f"{'page':<14} {'median ms':>10} {'min ms':>8} {'max ms':>8} {'ratio to floor':>15}")
    floor_median = statistics.median(times[FLOOR])
    for page in pages:
        median = statistics.median(times[page])
        print(f"{page:<14} {median:10.1f} {min(times[page]):8.1f} {max(times[page]):8.1f} "
              f"{median / floor_median:15.2f}")
    for problem in problems:
        print(f"first_drawing: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

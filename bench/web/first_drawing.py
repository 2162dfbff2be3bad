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
is in the page and that nothing was drawn before it. Every load is a first
visit's: in a new tab (a renderer process of its own), with the browser's
cache off and caching forbidden by the server, so no compiled code and no
warmed-up WebAssembly engine is reused. Loads of the pages are interleaved,
and the ratios are of medians from the same run.
"""

import re
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from browser_run import BrowserSession  # noqa: E402
from checked_numbers import whole_number  # noqa: E402

PROGRAMS = ["alakzat-poli", "alakzat-tipus"]
FLOOR = "alakzat-floor"

# Before any script of the page: when the window (#Form1) is first in it.
WATCH_WINDOW = """
new MutationObserver((records, observer) => {
  if (document.getElementById("Form1") === null) return;
  window.benchWindowShownAt = performance.now();
  observer.disconnect();
}).observe(document, {childList: true, subtree: true});
"""

# Once the window is in the page and the first contentful paint is known.
# Asked once per load, so that no polling takes the page's thread.
FIRST_DRAWING = """
const done = arguments[arguments.length - 1];
const check = () => {
  const paint = performance.getEntriesByName("first-contentful-paint")[0];
  if (paint && window.benchWindowShownAt !== undefined) done([paint.startTime, window.benchWindowShownAt]);
};
new PerformanceObserver(check).observe({type: "paint", buffered: true});
new MutationObserver(check).observe(document, {childList: true, subtree: true});
check();
"""


def first_drawing_ms(session, page):
    """One cold load of the page, in a tab of its own: a page after another
    in the same renderer process would find WebAssembly warmed up."""
    driver = session.driver
    home = driver.current_window_handle
    driver.switch_to.new_window("tab")
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_WINDOW})
    session.open(page)
    paint, window_shown = driver.execute_async_script(FIRST_DRAWING)
    driver.close()
    driver.switch_to.window(home)
    if paint < window_shown:
        raise RuntimeError(f"{page}: something was drawn before the window was in the page")
    return paint


def kib(size):
    return size / 1024


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    site = sys.argv[1]
    runs = whole_number("RUNS", sys.argv[2], 1, 10000) if len(sys.argv) == 3 else 21
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "floor.html"), "rb") as floor:
        floor_page = floor.read()

    # The site's .js and .wasm carry a hash of their content in their names.
    files = {}
    for name in os.listdir(site):
        match = re.fullmatch(r"(.+)\.[0-9a-f]{10}(\.js|\.wasm)", name)
        if match:
            files[match.group(1) + match.group(2)] = os.path.join(site, name)
    built = [p for p in PROGRAMS if p + ".wasm" in files]
    for program in PROGRAMS:
        if program not in built:
            print(f"{program}: not in {site} yet (no .wasm): measuring the floor alone")

    print("Page weight: what a first visit downloads besides the page itself (the .br as served in brackets)")
    print(f"{'program':<14} {'.wasm KiB':>16} {'.js KiB':>14} {'together KiB':>18}")
    for program in built:
        sizes = []
        for suffix in (".wasm", ".js"):
            sizes.append((os.path.getsize(files[program + suffix]), os.path.getsize(files[program + suffix] + ".br")))
        together = (sum(s[0] for s in sizes), sum(s[1] for s in sizes))
        print(f"{program:<14} " + " ".join(f"{kib(raw):8.1f} ({kib(packed):5.1f})" for raw, packed in sizes)
              + f"  {kib(together[0]):9.1f} ({kib(together[1]):5.1f})")
    print(f"{FLOOR:<14} {'':>16} {'':>14}  {kib(len(floor_page)):9.1f}  (the whole page, no script)")

    pages = [FLOOR] + built
    times = {page: [] for page in pages}
    with BrowserSession(site, pages={f"/{FLOOR}.html": floor_page}) as session:
        session.driver.set_script_timeout(30)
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

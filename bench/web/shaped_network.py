#!/usr/bin/python3
"""make bench, the browser part on a slow phone network: each program's page
until its first field takes the focus and text, against the floor page's
first contentful paint (floor.html beside this script), both served over a
network the server shapes itself.

  shaped_network.py SITE [RUNS]     (SITE: build/web/site; RUNS: 11)

The network: each new connection waits two round trips of 150 ms (TCP's
and TLS's handshakes), each request one more, and every answer shares one
link of 1.6 Mbit/s; the pages' files as make serve sends them (the .br,
HTTP/1.1 with keep-alive). The server shapes it, since Chromium's DevTools
network throttling adds no latency to a loopback server's answers. The CPU
is slowed four times through DevTools (Emulation.setCPUThrottlingRate).

Each load is a first visit's: a new tab, the HTTP cache off, the service
worker bypassed. In the page, from its first frame on, every frame tries
what a user does: focus Edit1 and type a character into it; the time is
the frame's (performance.now(), from the navigation's start) where both
took. The floor's time is its first-contentful-paint, by the Paint Timing
API. Loads are interleaved; the ratios are of medians from the same run.
"""

import os
import socket
import statistics
import sys
import threading
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "web"))
sys.path.insert(0, os.path.join(here, "..", "..", "web"))
sys.path.insert(0, os.path.join(here, "..", "..", "scripts"))
from browser_run import BrowserSession  # noqa: E402
from serve import SiteHandler  # noqa: E402
from checked_numbers import whole_number  # noqa: E402

ROUND_TRIP = 0.150
LINK_BYTES_PER_SECOND = 1.6e6 / 8
CPU_SLOWDOWN = 4
PROGRAMS = ["alakzat-poli", "alakzat-tipus"]
FLOOR = "alakzat-floor"
GOAL = 1.2

# From the page's first frame: the first one where Edit1 takes the focus
# and a typed character, as a user would find it. The character is taken
# out again so that the page goes on as it would.
TRY_EDIT1 = """
(() => {
  const attempt = () => {
    const field = document.getElementById('Edit1');
    if (field) {
      field.focus();
      if (document.activeElement === field && document.execCommand('insertText', false, '7') && field.value === '7') {
        window.benchEdit1At = performance.now();
        field.value = '';
        return;
      }
    }
    requestAnimationFrame(attempt);
  };
  requestAnimationFrame(attempt);
})();
"""

WAIT_FOR = """
const done = arguments[arguments.length - 1];
const check = () => {
  const paint = performance.getEntriesByName('first-contentful-paint')[0];
  // The program has taken the window over (or the page has none).
  const ready = !document.querySelector('[data-alakzat-prerendered]') || arguments[0];
  if (paint && window.benchEdit1At !== undefined && ready) done([paint.startTime, window.benchEdit1At]);
  else setTimeout(check, 50);
};
check();
"""


class Link:
    """One link that all answers share: a chunk goes out once the ones
    before it, on any connection, have."""

    def __init__(self, bytes_per_second):
        self.rate = bytes_per_second
        self.lock = threading.Lock()
        self.free_at = 0.0

    def wait_until_idle(self):
        while True:
            with self.lock:
                left = self.free_at - time.monotonic()
            if left <= 0:
                return
            time.sleep(left)

    def send(self, stream, data):
        for at in range(0, len(data), 4096):
            chunk = data[at:at + 4096]
            with self.lock:
                start = max(time.monotonic(), self.free_at)
                self.free_at = start + len(chunk) / self.rate
                done = self.free_at
            time.sleep(max(0.0, done - time.monotonic()))
            stream.write(chunk)


class ShapedStream:
    def __init__(self, stream, link):
        self.stream, self.link = stream, link

    def write(self, data):
        self.link.send(self.stream, bytes(data))
        return len(data)

    def flush(self):
        self.stream.flush()

    def __getattr__(self, name):
        return getattr(self.stream, name)  # closed, close


def shaped_handler(site, floor_page, link, connections):
    """The site's files over the shaped network; `connections` holds the
    open ones, which close_connections ends."""
    class Handler(SiteHandler):
        root = site
        protocol_version = "HTTP/1.1"

        def setup(self):
            super().setup()
            self.wfile = ShapedStream(self.wfile, link)
            connections.add(self.connection)

        def handle(self):
            time.sleep(2 * ROUND_TRIP)  # a new connection's handshakes
            try:
                super().handle()
            except (BrokenPipeError, ConnectionResetError, OSError):
                pass  # a tab closed, or its connections ended between loads

        def finish(self):
            connections.discard(self.connection)
            try:
                super().finish()
            except OSError:
                pass

        def do_GET(self):
            time.sleep(ROUND_TRIP)
            path = self.path.split("?")[0]
            if path == "/sw.js":
                # No worker fetching the whole site into the next load's link.
                self.send_error(404)
                return
            if path == f"/{FLOOR}.html":
                self.send_response(200)
                self.send_header("Content-Type", "text/html; charset=utf-8")
                self.send_header("Content-Length", str(len(floor_page)))
                self.send_header("Cache-Control", "no-cache")
                self.end_headers()
                self.wfile.write(floor_page)
                return
            super().do_GET()

        def log_message(self, *args):
            pass
    return Handler


def close_connections(connections):
    for connection in list(connections):
        try:
            connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def one_load(session, page, link, connections):
    """A first visit of the page in a tab of its own, on new connections,
    the link idle: (first contentful paint, Edit1 taking the focus and
    text) in ms."""
    link.wait_until_idle()
    close_connections(connections)
    time.sleep(0.05)
    driver = session.driver
    home = driver.current_window_handle
    driver.switch_to.new_window("tab")
    driver.execute_cdp_cmd("Network.enable", {})
    driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
    driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": CPU_SLOWDOWN})
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": TRY_EDIT1})
    session.open(page + ".html")
    paint, edit1 = driver.execute_async_script(WAIT_FOR, page == FLOOR)
    driver.close()
    driver.switch_to.window(home)
    return paint, edit1


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    site = os.path.abspath(sys.argv[1])
    runs = whole_number("RUNS", sys.argv[2], 1, 10000) if len(sys.argv) == 3 else 11
    with open(os.path.join(here, "floor.html"), "rb") as floor:
        floor_page = floor.read()
    pages = [FLOOR] + [p for p in PROGRAMS if os.path.isfile(os.path.join(site, p + ".html"))]
    times = {page: [] for page in pages}
    link, connections = Link(LINK_BYTES_PER_SECOND), set()
    handler = shaped_handler(site, floor_page, link, connections)
    with BrowserSession(site, handler=handler, window_size=(412, 823)) as session:
        session.driver.set_script_timeout(120)
        session.driver.set_page_load_timeout(120)
        for page in pages:
            one_load(session, page, link, connections)  # the browser's own start-up, not counted
        for run in range(runs):
            for page in pages[run % len(pages):] + pages[:run % len(pages)]:
                times[page].append(one_load(session, page, link, connections))

    print(f"On a shaped network (new connection {2 * ROUND_TRIP * 1000:.0f} ms, each request "
          f"{ROUND_TRIP * 1000:.0f} ms, one {LINK_BYTES_PER_SECOND * 8 / 1e6:.1f} Mbit/s link, CPU x{CPU_SLOWDOWN}), "
          f"medians of {runs} interleaved first visits")
    floor = statistics.median(paint for paint, _ in times[FLOOR])
    print(f"{'page':<14} {'first paint ms':>15} {'Edit1 takes text ms':>20} {'ratio to floor paint':>21}")
    worst = 0.0
    for page in pages:
        paint = statistics.median(p for p, _ in times[page])
        edit1 = statistics.median(e for _, e in times[page])
        ratio = edit1 / floor
        if page != FLOOR:
            worst = max(worst, ratio)
        print(f"{page:<14} {paint:15.0f} {edit1:20.0f} {ratio:21.2f}")
    print(f"goal: Edit1 taking text within {GOAL:.1f}x the floor's first paint: "
          + ("met" if worst <= GOAL else f"NOT met ({worst:.2f}x)"))
    return 0


if __name__ == "__main__":
    sys.exit(main())

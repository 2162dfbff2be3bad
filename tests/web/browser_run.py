#!/usr/bin/python3
"""Runs a page in headless Chromium and exits with the page's result.

  browser_run.py [OPTIONS] FOLDER PAGE
      Serves FOLDER on 127.0.0.1 (a free port), opens PAGE (a path inside it,
      a query allowed) and waits until the page sets the global
      `window.browserRunResult` to an integer, or, with --wait-for, until an
      element matches a CSS selector (result 0).

  browser_run.py [OPTIONS] --program FILE.js [-- ARG...]
      Runs an emscripten program built without MODULARIZE (FILE.js, its
      .wasm beside it): serves its folder and opens a page of its own that
      starts the program with the ARGs as its command line. Standard output
      goes to console.log, standard error to console.warn; the result is the
      exit status (exit() or main's return), 134 for an abort. Emscripten
      3.1.69 tells the status only to a program linked with -sEXIT_RUNTIME
      (alakzat_browser_test in tests/web/CMakeLists.txt links so); 3.1.6
      tells it to any.

Exit status: the page's result; 124 when none came within --timeout. A run
whose result is 0 exits with 1 all the same when the page had an error: an
uncaught exception or rejected promise, a breach of its Content-Security-Policy, a console.error, a resource that
failed to load, or a request to any origin but the served folder's
(--allow-console-errors lets console.error pass, nothing else).

Output, on standard output as it comes: each console message of the page
and of its same-origin frames, one line each (levels other than log and info
prefixed, "[warn] ..."), then the errors found, then "browser_run: result N".

The browser: Debian's chromium and chromedriver, headless with the flags
below, a new empty profile each run, --no-sandbox only as root, the language
--lang (navigator.language; default en-US). It reaches the served folder
alone: a request for anything else fails inside the machine (and counts as
an error above).

As a module, BrowserSession gives a script the same served folder, browser
and console to drive with selenium itself:

    with BrowserSession(folder, lang="hu-HU") as session:
        session.open("alakzat-poli.html")
        session.driver.find_element(By.ID, "Edit1").send_keys("5")
        ...
        problems = session.problems()   # console errors, failed loads, other origins

A tab the script opens itself has its console kept once session.watch_console()
is called in it; failed loads and other origins are seen in every tab.
"""

import argparse
import contextlib
import functools
import http.server
import json
import os
import re
import shutil
import sys
import tempfile
import threading
import time
import urllib.parse

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service

# The browser on PATH, or the one the CHROMIUM and CHROMEDRIVER settings name.
CHROMIUM = os.environ.get("CHROMIUM") or shutil.which("chromium") or "/usr/bin/chromium"
CHROMEDRIVER = os.environ.get("CHROMEDRIVER") or shutil.which("chromedriver") or "/usr/bin/chromedriver"
CHROMIUM_FLAGS = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
]
# Nothing leaves the machine: every host but the loopback address is unknown,
# and what is not for it goes to a proxy where nothing listens.
OFFLINE_FLAGS = ["--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1", "--proxy-server=127.0.0.1:9"]
PROGRAM_PAGE = "/__browser_run__/program.html"

# Before any script of a page or frame: keeps every console message and
# uncaught error in the top page's window.__browserRunConsole, in order.
CONSOLE_CAPTURE = r"""
(() => {
  let log;
  try { log = window.top.__browserRunConsole; } catch (e) { /* another origin's frame */ }
  if (!log) log = window.__browserRunConsole = [];
  const show = value => {
    if (typeof value === "string") return value;
    if (value instanceof Error) return value.stack || String(value);
    try { return JSON.stringify(value); } catch (e) { return String(value); }
  };
  for (const level of ["log", "info", "warn", "error", "debug"]) {
    const original = console[level].bind(console);
    console[level] = (...args) => { log.push([level, args.map(show).join(" ")]); original(...args); };
  }
  addEventListener("error", event => {
    if (event.error || event.message)
      log.push(["uncaught", show(event.error || event.message)]);
  });
  addEventListener("securitypolicyviolation", event =>
    log.push(["uncaught", `the page's policy refused ${event.blockedURI || "a load"}` +
                          ` (${event.violatedDirective})`]));
  addEventListener("unhandledrejection", event => log.push(["uncaught", "unhandled rejection: " + show(event.reason)]));
})();
"""


def program_page(script, arguments):
    """The page that runs an emscripten program's main."""
    return f"""<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>{os.path.basename(script)}</title>
<link rel="icon" href="data:,"></head><body>
<script>
var Module = {{
  arguments: {json.dumps(arguments)},
  print: text => console.log(text),
  printErr: text => console.warn(text),
  quit: (status, toThrow) => {{ window.browserRunResult = status; throw toThrow; }},
  onExit: status => {{ window.browserRunResult = status; }},
  onAbort: () => {{ window.browserRunResult = 134; }},
}};
</script>
<script src="/{urllib.parse.quote(script)}"></script>
</body></html>
""".encode()


class _Handler(http.server.SimpleHTTPRequestHandler):
    """The folder's files, never cached, and the runner's own program page."""

    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def __init__(self, *args, pages, errors=None, **kwargs):
        self.pages = pages
        self.errors = errors if errors is not None else []
        super().__init__(*args, **kwargs)

    def do_GET(self):
        page = self.pages.get(urllib.parse.urlsplit(self.path).path)
        if page is None:
            return super().do_GET()
        content_type, page = page if isinstance(page, tuple) else ("text/html; charset=utf-8", page)
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(page)))
        self.end_headers()
        self.wfile.write(page)

    def send_error(self, code, *args, **kwargs):
        self.errors.append(f"{code} for {self.path}")
        super().send_error(code, *args, **kwargs)

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


@contextlib.contextmanager
def served(folder, pages=None, errors=None):
    """The folder on 127.0.0.1 at a free port, as browser_run serves it; yields its origin.
    PAGES maps a path to the bytes of a page, or to (content type, bytes);
    ERRORS, a list, gets each request answered with an error."""
    handler = functools.partial(_Handler, directory=os.path.abspath(folder), pages=pages or {}, errors=errors)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        yield f"http://127.0.0.1:{server.server_address[1]}"
    finally:
        server.shutdown()
        server.server_close()


class BrowserSession:
    """A served folder and a headless Chromium; see the module's text."""

    engine = "chromium"

    def __init__(self, folder, lang="en-US", window_size=(1024, 768), scale=1.0, pages=None, handler=None,
                 font_sizes=None, flags=(), page_load_strategy="normal"):
        self.folder = os.path.abspath(folder)
        # The user's text size, as Settings, Appearance sets it: {"default": px, "minimum": px}.
        self.font_sizes = font_sizes or {}
        self.flags = list(flags)  # more of Chromium's, after the ones above
        # "none": the driver acts on a page that is still loading, as a user does.
        self.page_load_strategy = page_load_strategy
        self.lang = lang
        self.window_size = window_size
        self.scale = scale
        self.pages = pages or {}
        self.handler = handler  # a request handler class of the caller's, in place of the folder's files
        self.messages = []   # (level, text), all of them so far
        self._failed_loads = []
        self._origins = set()

    def __enter__(self):
        handler = self.handler or functools.partial(_Handler, directory=self.folder, pages=self.pages)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.origin = f"http://127.0.0.1:{self.server.server_address[1]}"
        self.profile = tempfile.mkdtemp(prefix="browser-run-")
        try:
            self.driver = self._start_browser()
        except BaseException:
            self._stop_server()
            raise
        return self

    def __exit__(self, *exc):
        try:
            self.driver.quit()
        finally:
            self._stop_server()

    def _stop_server(self):
        self.server.shutdown()
        self.server.server_close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def _start_browser(self):
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for flag in CHROMIUM_FLAGS + OFFLINE_FLAGS + self.flags:
            options.add_argument(flag)
        options.page_load_strategy = self.page_load_strategy
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium's sandbox refuses to run as root
        options.add_argument(f"--user-data-dir={self.profile}")
        options.add_argument(f"--lang={self.lang}")
        prefs = {"intl.accept_languages": self.lang}
        if "default" in self.font_sizes:
            prefs["webkit.webprefs.default_font_size"] = self.font_sizes["default"]
        if "minimum" in self.font_sizes:
            prefs["webkit.webprefs.minimum_font_size"] = self.font_sizes["minimum"]
        options.add_experimental_option("prefs", prefs)
        options.add_argument(f"--window-size={self.window_size[0]},{self.window_size[1]}")
        options.add_argument(f"--force-device-scale-factor={self.scale}")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        self.watch_console()
        return self.driver

    def watch_console(self):
        """Keeps the console of the tab the driver is on, as of its next page:
        done for the first tab; a script that opens another calls it there."""
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": CONSOLE_CAPTURE})

    def url(self, page):
        return f"{self.origin}/{page.lstrip('/')}"

    def open(self, page):
        self.driver.get(self.url(page))

    def drain_console(self):
        """The console messages that came since the last call, also kept in self.messages."""
        new = self.driver.execute_script(
            "return window.__browserRunConsole ? window.__browserRunConsole.splice(0) : [];")
        new = [tuple(message) for message in new]
        self.messages += new
        self._read_browser_logs()
        return new

    def _read_browser_logs(self):
        # What no script sees: loads that failed, and every request's origin.
        for entry in self.driver.get_log("browser"):
            if entry.get("source") == "network":
                self._failed_loads.append(entry["message"])
        for entry in self.driver.get_log("performance"):
            event = json.loads(entry["message"])["message"]
            if event["method"] == "Network.requestWillBeSent":
                parts = urllib.parse.urlsplit(event["params"]["request"]["url"])
                if parts.scheme in ("http", "https", "ws", "wss"):
                    self._origins.add(f"{parts.scheme}://{parts.netloc}")

    def problems(self, allow_console_errors=False):
        """What makes a run fail whatever the page's result."""
        self.drain_console()
        found = [f"uncaught: {text}" for level, text in self.messages if level == "uncaught"]
        if not allow_console_errors:
            found += [f"console.error: {text}" for level, text in self.messages if level == "error"]
        found += [f"failed load: {text}" for text in self._failed_loads]
        found += [f"request to another origin: {origin}" for origin in sorted(self._origins - {self.origin})]
        return found


def print_messages(messages):
    for level, text in messages:
        print(text if level in ("log", "info") else f"[{level}] {text}", flush=True)


def wait_for_result(session, timeout, wait_for=None):
    """The page's result, or None when it did not come in time; prints the console meanwhile."""
    deadline = time.monotonic() + timeout
    while True:
        print_messages(session.drain_console())
        if wait_for is not None:
            if session.driver.execute_script("return document.querySelector(arguments[0]) !== null;", wait_for):
                return 0
        else:
            result = session.driver.execute_script("return window.browserRunResult;")
            if isinstance(result, int):
                return result
        if time.monotonic() > deadline:
            return None
        time.sleep(0.05)


def main():
    argv = sys.argv[1:]
    program_arguments = []
    if "--" in argv:
        split = argv.index("--")
        argv, program_arguments = argv[:split], argv[split + 1:]
    parser = argparse.ArgumentParser(description="Runs a page in headless Chromium; see the script's text.")
    parser.add_argument("folder", nargs="?", help="the folder to serve")
    parser.add_argument("page", nargs="?", help="the page to open, a path inside the folder")
    parser.add_argument("--program", help="an emscripten program's .js to run instead of a page")
    parser.add_argument("--timeout", default="120", help="seconds to wait for the result (120)")
    parser.add_argument("--lang", default="en-US", help="the browser's language (en-US)")
    parser.add_argument("--wait-for", metavar="CSS", help="done, with result 0, once an element matches")
    parser.add_argument("--screenshot", metavar="PNG", help="the page's picture once done")
    parser.add_argument("--window-size", default="1024x768", help="the window in CSS pixels (1024x768)")
    parser.add_argument("--scale", default="1", help="device pixels per CSS pixel (1)")
    parser.add_argument("--allow-console-errors", action="store_true", help="console.error does not fail the run")
    args = parser.parse_args(argv)
    # The numbers read whole, before the browser starts.
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
    from checked_numbers import number_above_zero, refuse, whole_number
    timeout = whole_number("--timeout", args.timeout, 1, 86400)
    scale = number_above_zero("--scale", args.scale)
    most_pixels = 10000
    size = re.fullmatch(r"([1-9][0-9]{0,4})x([1-9][0-9]{0,4})", args.window_size, re.ASCII)
    if not size or max(int(n) for n in size.groups()) > most_pixels:
        refuse("--window-size", f"WIDTHxHEIGHT, each a whole number from 1 to {most_pixels}", args.window_size)
    width, height = (int(n) for n in size.groups())

    pages = {}
    if args.program:
        if args.folder or args.page:
            parser.error("--program takes no folder or page")
        folder, script = os.path.split(os.path.abspath(args.program))
        pages[PROGRAM_PAGE] = program_page(script, program_arguments)
        page = PROGRAM_PAGE
    elif args.folder and args.page:
        folder, page = args.folder, args.page
    else:
        parser.error("give a folder and a page, or --program")

    try:
        with BrowserSession(folder, lang=args.lang, window_size=(width, height), scale=scale,
                            pages=pages) as session:
            session.open(page)
            result = wait_for_result(session, timeout, args.wait_for)
            if args.screenshot:
                session.driver.save_screenshot(args.screenshot)
            seen = len(session.messages)
            problems = session.problems(args.allow_console_errors)
            print_messages(session.messages[seen:])
    except WebDriverException as error:
        print(f"browser_run: the browser failed: {error.msg}", flush=True)
        return 1

    for problem in problems:
        print(f"browser_run: {problem}")
    if result is None:
        print(f"browser_run: no result within {timeout} s")
        return 124
    print(f"browser_run: result {result}")
    return 1 if result == 0 and problems else result


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""A program that cannot start says so: for each way its start can fail (its
.wasm or .js missing or refused by the server, a browser without
WebAssembly, a .wasm that does not compile, an error while it starts), the
page shows, in Hungarian, in its live region above the window, that the
program could not start, why, and what to try (reload, another browser),
with a button that reloads; the window goes inert and pale and answers
nothing. Where the fault was the server's, the button then starts the
program. A .wasm sent as application/octet-stream, as old hosts send it,
still starts.

  start_faults.py SITE_FOLDER [--screenshots DIR]
"""

import os
import sys

from selenium.webdriver.common.by import By

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "web"))
sys.path.insert(0, os.path.join(here, "..", "..", "..", "web"))
from browser_run import BrowserSession  # noqa: E402
from serve import SiteHandler  # noqa: E402
from checks import check, outcome, wait_until  # noqa: E402

NOT_COMPILING = b"\0asm\x01\0\0\0 not a module"
# Chromium with no WebAssembly, as iOS's Lockdown Mode leaves a browser.
NO_WEBASSEMBLY = ["--js-flags=--jitless --noexpose_wasm"]
# What the program's start meets first in the page, failing.
FAILING_START = "window.matchMedia = () => { throw new Error('no media queries here'); };"

# (what, the file's suffix, what the server does with it, Chromium's flags,
#  a script before the page's, the reason the page must give or None for
#  a start)
CASES = [
    ("the .wasm answered 404", ".wasm", ("status", 404), [], None, "load"),
    ("the .wasm refused (403)", ".wasm", ("status", 403), [], None, "load"),
    ("the .js answered 404", ".js", ("status", 404), [], None, "load"),
    ("the .js refused: text/plain with nosniff", ".js", ("type", "text/plain"), [], None, "load"),
    ("a .wasm that does not compile", ".wasm", ("body", NOT_COMPILING), [], None, "start"),
    ("no WebAssembly in the browser", None, None, NO_WEBASSEMBLY, None, "wasm"),
    ("an error while the program starts", None, None, [], FAILING_START, "start"),
    ("a .wasm sent as application/octet-stream", ".wasm", ("type", "application/octet-stream"), [], None, None),
]

WORDS = ["A program nem tudott elindulni.", "Töltse újra az oldalt", "másik böngészőben"]

STATE = """
const status = document.getElementById('alakzat-start');
const form = document.getElementById('Form1');
const r = status.getBoundingClientRect();
const button = status.querySelector('button');
return {failed: document.documentElement.getAttribute('data-alakzat-failed'),
        ready: document.documentElement.hasAttribute('data-alakzat-ready'),
        role: status.getAttribute('role'), text: status.innerText, seen: r.height > 0 && r.top >= 0 && r.top < innerHeight,
        button: button ? button.textContent : null, inert: form.inert,
        pale: Number(getComputedStyle(form).opacity) < 1,
        focusInWindow: form.contains(document.activeElement)};
"""


def faulty_handler(site, fault):
    """The site as served, but with the fault (suffix, (kind, value)) on
    each program's file of that suffix while fault["on"] holds."""
    class Handler(SiteHandler):
        root = site

        def faulted(self):
            path = self.path.split("?")[0]
            return fault["on"] and fault["suffix"] and path.endswith(fault["suffix"]) and path != "/sw.js"

        def do_GET(self):
            try:
                self.answer_with_fault()
            except (BrokenPipeError, ConnectionResetError):
                pass  # a request the reload left

        def answer_with_fault(self):
            if not self.faulted():
                return super().do_GET()
            kind, value = fault["what"]
            if kind == "status":
                return self.send_error(value)
            if kind == "body":
                self.send_response(200)
                self.send_header("Content-Type", "application/wasm")
                self.send_header("Content-Length", str(len(value)))
                self.send_header("Cache-Control", "no-store")
                self.end_headers()
                self.wfile.write(value)
                return None
            return super().do_GET()

        def send_header(self, name, value):
            # A fault is not kept by the browser for the reload.
            if self.faulted() and fault["what"][0] == "type":
                value = {"Content-Type": fault["what"][1], "Cache-Control": "no-store"}.get(name, value)
            super().send_header(name, value)

        def log_message(self, *args):
            pass
    return Handler


def run_case(site, program, case, screenshots):
    what, suffix, action, flags, script, reason = case
    name = f"{program}, {what}"
    fault = {"on": True, "suffix": suffix, "what": action}
    with BrowserSession(site, lang="hu-HU", window_size=(520, 680), handler=faulty_handler(site, fault),
                        flags=flags, page_load_strategy="none") as s:
        driver = s.driver
        if script:
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": script})
        s.open(f"{program}.html")
        settled = "return document.documentElement.hasAttribute('data-alakzat-failed') ||" \
                  " document.documentElement.hasAttribute('data-alakzat-ready');"
        if not check(wait_until(lambda: driver.execute_script(settled), seconds=30),
                     f"{name}: the page neither started nor said it could not"):
            return
        state = driver.execute_script(STATE)
        if reason is None:
            check(state["ready"] and state["failed"] is None and state["text"] == "",
                  f"{name}: the program did not start: {state}")
            return
        check(state["failed"] == reason and not state["ready"], f"{name}: failed as {state['failed']!r}, not {reason!r}")
        check(state["role"] == "alert" and state["seen"], f"{name}: the message is not in view in the live region")
        check(all(word in state["text"] for word in WORDS), f"{name}: the message says not what to try: {state['text']!r}")
        check(state["button"] == "Újratöltés", f"{name}: no button to reload")
        check(state["inert"] and state["pale"] and not state["focusInWindow"],
              f"{name}: the window still looks ready: {state}")
        if screenshots:
            driver.save_screenshot(os.path.join(screenshots, f"{program}-{what.split(':')[0].replace(' ', '-')}.png"))
        if suffix:
            # The host mended: the button starts the program.
            fault["on"] = False
            driver.find_element(By.CSS_SELECTOR, "#alakzat-start button").click()
            check(wait_until(lambda: driver.execute_script(
                "return document.documentElement.hasAttribute('data-alakzat-ready');"), seconds=30),
                f"{name}: reloaded once the host was mended, the program did not start: {driver.execute_script(STATE)}")


def main():
    arguments = sys.argv[1:]
    screenshots = None
    if "--screenshots" in arguments:
        at = arguments.index("--screenshots")
        screenshots = arguments[at + 1]
        del arguments[at:at + 2]
        os.makedirs(screenshots, exist_ok=True)
    if len(arguments) != 1:
        sys.exit(__doc__)
    site = os.path.abspath(arguments[0])
    # One program for every fault, the other for one: the page is the same.
    for case in CASES:
        run_case(site, "alakzat-poli", case, screenshots)
    run_case(site, "alakzat-tipus", CASES[0], screenshots)
    return outcome("start faults")


if __name__ == "__main__":
    sys.exit(main())

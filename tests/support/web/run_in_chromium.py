#!/usr/bin/env python3
"""Runs a test page in headless Chromium and exits with its result.

  run_in_chromium.py FOLDER PAGE [ARGUMENT...]

Serves FOLDER on the loopback address, opens PAGE (its query holds the
arguments), prints what the page writes to window.alakzatTestOutput until it
sets window.alakzatTestResult, and exits with that. An error in the
browser's console, or no result within the time limit, fails the run.
"""

import functools
import http.server
import sys
import threading
import time
import urllib.parse

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

TIME_LIMIT_SECONDS = 600


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def browser():
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--no-first-run", "--disable-extensions", "--lang=hu-HU"):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def main():
    folder, page, arguments = sys.argv[1], sys.argv[2], sys.argv[3:]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                             functools.partial(QuietHandler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    driver = browser()
    result = None
    errors = []
    try:
        query = "?" + "&".join(urllib.parse.quote(a, safe="=") for a in arguments) if arguments else ""
        driver.set_script_timeout(TIME_LIMIT_SECONDS)
        driver.get(f"http://127.0.0.1:{server.server_port}/{page}{query}")
        printed = 0
        deadline = time.monotonic() + TIME_LIMIT_SECONDS
        while time.monotonic() < deadline:
            lines, result = driver.execute_script(
                "return [(window.alakzatTestOutput || []).slice(arguments[0]), window.alakzatTestResult];", printed)
            for line in lines:
                print(line, flush=True)
            printed += len(lines)
            if result is not None:
                break
            time.sleep(0.2)
        for entry in driver.get_log("browser"):
            if entry.get("level") == "SEVERE":
                errors.append(entry.get("message", ""))
    finally:
        driver.quit()
        server.shutdown()
    for error in errors:
        print("console error:", error, file=sys.stderr)
    if result is None:
        print(f"{page}: no result within {TIME_LIMIT_SECONDS} s", file=sys.stderr)
        return 1
    return 1 if errors else int(result)


if __name__ == "__main__":
    sys.exit(main())

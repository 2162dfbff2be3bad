#!/usr/bin/python3
"""make bench, the browser part measured from outside: Lighthouse's
performance run, mobile and desktop, on each program's page and on its
floor, side by side, through make serve's server (web/serve.py: the
precompressed files, the cache lifetimes a host sends).

  lighthouse.py SITE [RUNS]     (SITE: build/web/site; RUNS: 3)

The floor of a program's page is that page's own DOM once the program has
drawn and taken over the window, with every script removed (and with the
.wasm's preload, the manifest and the policy, which only serve the
program): what the same window costs as plain HTML. Lighthouse's own
throttling (a mid-range phone on a slow 4G network for mobile, a desktop on
a fast link), simulated from an unthrottled load as Lighthouse does by
default, and for mobile also applied to the load itself. The simulation
counts every request that ended before the first drawing of its
unthrottled load as needed for it: the preloaded .wasm, there, though the
page draws without it. Each figure is the median of RUNS runs, the runs of
the pages interleaved. Bytes are what Lighthouse saw transferred
(total-byte-weight), the service worker's first filling of its cache
included when it happened within the run; "page" is the page's own
requests alone.

Each program's page may weigh 60 KiB at most by total-byte-weight, under
every setting: past that the run ends in failure, after the table.
"""

import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
sys.path.insert(0, os.path.join(ROOT, "web"))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
from browser_run import CHROMIUM, CHROMIUM_FLAGS, OFFLINE_FLAGS, BrowserSession  # noqa: E402
from make_site import compress  # noqa: E402
from serve import make_server  # noqa: E402
from checked_numbers import whole_number  # noqa: E402

LIGHTHOUSE = os.path.join(ROOT, "tests", "node_modules", "lighthouse", "cli", "index.js")
PROGRAMS = ["alakzat-poli", "alakzat-tipus"]
WEIGHT_LIMIT = 60 * 1024  # bytes a program's page may weigh


def floor_page(site, program):
    """The program's page after the window is drawn, scripts removed."""
    with BrowserSession(site) as session:
        session.open(f"{program}.html")
        driver = session.driver
        for _ in range(200):
            if driver.execute_script("const f = document.getElementById('Form1');"
                                     "return !!f && !f.hidden && document.documentElement.hasAttribute('data-alakzat-ready');"):
                break
            time.sleep(0.05)
        page = driver.execute_script("""
          const copy = document.documentElement.cloneNode(true);
          for (const e of copy.querySelectorAll(
              'script, link[rel=preload], link[rel=manifest], meta[http-equiv=Content-Security-Policy]')) e.remove();
          copy.removeAttribute('data-alakzat-running-events');
          return '<!DOCTYPE html>\\n' + copy.outerHTML;""")
    return page.replace(f"<title>{program}</title>", f"<title>{program}-floor</title>")


def quoted(flag):
    """A flag as Lighthouse's --chrome-flags reads it: a value with blanks in quotes."""
    name, equals, value = flag.partition("=")
    return f'{name}="{value}"' if equals and " " in value else flag


# Lighthouse's settings: its mobile and desktop presets, simulated as it
# does by default, and the mobile one once more with the throttling applied
# to the real load (devtools), where the times are what the page did.
FORMS = {"mobile": [], "desktop": ["--preset=desktop"], "mobile, applied": ["--throttling-method=devtools"]}


def lighthouse(url, form):
    flags = CHROMIUM_FLAGS + OFFLINE_FLAGS + (["--no-sandbox"] if os.geteuid() == 0 else [])
    with tempfile.TemporaryDirectory(prefix="lighthouse-") as home:
        command = ["node", LIGHTHOUSE, url, "--quiet", "--output=json", "--output-path=stdout",
                   "--only-categories=performance", "--chrome-flags=" + " ".join(quoted(f) for f in flags),
                   "--locale=en-US"]
        command += FORMS[form]
        done = subprocess.run(command, capture_output=True, text=True, timeout=300,
                              env=dict(os.environ, CHROME_PATH=CHROMIUM, HOME=home))
    if done.returncode != 0:
        raise RuntimeError(f"Lighthouse failed on {url}: {done.stderr[-2000:]}")
    report = json.loads(done.stdout)
    if report.get("runtimeError"):
        raise RuntimeError(f"Lighthouse on {url}: {report['runtimeError']}")
    audits = report["audits"]
    items = (audits["network-requests"].get("details") or {}).get("items", [])
    page_bytes = sum(item.get("transferSize", 0) for item in items if not item.get("fromServiceWorker")
                     and item.get("sessionTargetType", "page") == "page")
    return {
        "fcp": audits["first-contentful-paint"]["numericValue"],
        "lcp": audits["largest-contentful-paint"]["numericValue"],
        "tti": audits["interactive"]["numericValue"],
        "bytes": audits["total-byte-weight"]["numericValue"],
        "page bytes": page_bytes,
        "score": report["categories"]["performance"]["score"],
    }


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    runs = whole_number("RUNS", sys.argv[2], 1, 10000) if len(sys.argv) == 3 else 3
    work = tempfile.mkdtemp(prefix="bench-lighthouse-")
    try:
        site = os.path.join(work, "site")
        shutil.copytree(sys.argv[1], site)
        for program in PROGRAMS:
            with open(os.path.join(site, f"{program}-floor.html"), "w", encoding="utf-8") as file:
                file.write(floor_page(site, program))
            compress(site, f"{program}-floor.html")  # served as the pages are
        server = make_server(site, quiet=True)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        origin = f"http://127.0.0.1:{server.server_address[1]}"
        pages = [page for program in PROGRAMS for page in (f"{program}-floor", program)]
        results = {(page, form): [] for page in pages for form in FORMS}
        for run in range(runs):
            for form in FORMS:
                for page in pages[run % len(pages):] + pages[:run % len(pages)]:
                    results[(page, form)].append(lighthouse(f"{origin}/{page}.html", form))
        server.shutdown()
        server.server_close()
    finally:
        shutil.rmtree(work, ignore_errors=True)

    def median(page, form, key):
        return statistics.median(r[key] for r in results[(page, form)])

    raw_wasm = {p: os.path.getsize(os.path.join(sys.argv[1], n)) for p in PROGRAMS
                for n in os.listdir(sys.argv[1]) if re.fullmatch(rf"{p}\.[0-9a-f]{{10}}\.wasm", n)}
    print(f"Lighthouse 12 performance runs through make serve's server, medians of {runs}")
    print(f"{'page':<20} {'settings':<16} {'FCP ms':>8} {'LCP ms':>8} {'TTI ms':>8} {'KiB':>7} {'page KiB':>9} "
          f"{'FCP/floor':>10} {'LCP/floor':>10} {'score':>6}")
    for program in PROGRAMS:
        for form in FORMS:
            floor = f"{program}-floor"
            for page in (floor, program):
                fcp, lcp = median(page, form, "fcp"), median(page, form, "lcp")
                ratios = ("", "") if page == floor else (
                    f"{fcp / median(floor, form, 'fcp'):.2f}", f"{lcp / median(floor, form, 'lcp'):.2f}")
                print(f"{page:<20} {form:<16} {fcp:8.0f} {lcp:8.0f} {median(page, form, 'tti'):8.0f} "
                      f"{median(page, form, 'bytes') / 1024:7.1f} {median(page, form, 'page bytes') / 1024:9.1f} "
                      f"{ratios[0]:>10} {ratios[1]:>10} {median(page, form, 'score'):6.2f}")
    for program, size in sorted(raw_wasm.items()):
        print(f"{program}: the .wasm is {size / 1024:.1f} KiB raw")
    heavy = [(program, form, median(program, form, "bytes")) for program in PROGRAMS for form in FORMS
             if median(program, form, "bytes") > WEIGHT_LIMIT]
    for program, form, weight in heavy:
        print(f"FAIL: {program} ({form}) weighs {weight / 1024:.2f} KiB, past its {WEIGHT_LIMIT / 1024:.0f} KiB",
              file=sys.stderr)
    return 1 if heavy else 0


if __name__ == "__main__":
    sys.exit(main())

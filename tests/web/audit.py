#!/usr/bin/python3
"""The site audited by the tools web engineers use, from tests/node_modules
(tests/package-lock.json pins them; the set-up installs them):

- axe-core, WCAG 2.0 to 2.2 A and AA and its best practices, and IBM's
  accessibility-checker-engine (Equal Access), policy WCAG 2.2: no violation
  on each program's page at start, with a list open, after a listing and
  with a message box open, in light and in dark colours, and on the index
  with both frames; the index takes no focus and keeps its scroll position
  as its frames load. IBM's engine is the page-side script alone, injected
  as axe is (its wrapper fetches rules from the network); what it asks a
  person to review is printed, not counted.
- html-validate on every page as built (html-validate.json: its recommended
  and accessibility rules; an editable combo box's list is an ARIA listbox,
  which no native element replaces): no error.
- Lighthouse, accessibility, best practices and SEO on both program pages
  and the index, with its mobile and its desktop settings: each 98 or more;
  its Content-Security-Policy audit finds nothing of high severity.

  audit.py SITE_FOLDER [--only axe|lighthouse|html-validate]
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from browser_run import CHROMIUM, CHROMIUM_FLAGS, OFFLINE_FLAGS, BrowserSession, served  # noqa: E402
from checks import check, outcome, wait_until  # noqa: E402

NODE_MODULES = os.path.join(HERE, "..", "node_modules")
AXE = os.path.join(NODE_MODULES, "axe-core", "axe.min.js")
EQUAL_ACCESS = os.path.join(NODE_MODULES, "accessibility-checker-engine", "ace.js")
HTML_VALIDATE = os.path.join(NODE_MODULES, "html-validate", "bin", "html-validate.mjs")
HTML_VALIDATE_CONFIG = os.path.join(HERE, "html-validate.json")
LIGHTHOUSE = os.path.join(NODE_MODULES, "lighthouse", "cli", "index.js")
AXE_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22a", "wcag22aa", "best-practice"]
PROGRAMS = ("alakzat-poli", "alakzat-tipus")
PAGES = ("index.html",) + tuple(f"{p}.html" for p in PROGRAMS)
LIGHTHOUSE_CATEGORIES = ("accessibility", "best-practices", "seo")
FLOOR = 0.98


def run_axe(session, what):
    """axe in the page and in each of its frames, run from the top."""
    driver = session.driver
    source = open(AXE, encoding="utf-8").read()
    driver.execute_script(source)
    for index in range(len(driver.find_elements("css selector", "iframe"))):
        driver.switch_to.frame(index)
        driver.execute_script(source)
        driver.switch_to.default_content()
    result = driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "axe.run(document, {runOnly: {type: 'tag', values: arguments[0]}, resultTypes: ['violations']})"
        ".then(r => done(r.violations.map(v => [v.id, v.nodes.map(n => n.target.join(' ')).slice(0, 4)])),"
        "      e => done([['axe failed', [String(e)]]]));", AXE_TAGS)
    for rule, nodes in result:
        check(False, f"axe, {what}: {rule} at {nodes}")
    print(f"axe, {what}: {len(result)} violations", flush=True)


def run_equal_access(session, what):
    """IBM's engine on the page, WCAG 2.2's policy: its violations fail,
    what it leaves to a person's review is printed."""
    driver = session.driver
    # The engine is one script declaring `ace`; kept on the window past the call.
    driver.execute_script(open(EQUAL_ACCESS, encoding="utf-8").read() + "\n;window.ace = ace;")
    result = driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "new ace.Checker().check(document, ['WCAG_2_2'])"
        ".then(r => done(r.results.filter(x => x.value[0] === 'VIOLATION' && x.value[1] !== 'PASS')"
        "  .map(x => [x.value[1], x.ruleId, x.path.dom, x.message])),"
        "      e => done([['FAIL', 'engine failed', '', String(e)]]));")
    failed = [r for r in result if r[1] == "engine failed" or r[0] == "FAIL"]
    for _, rule, where, message in failed:
        check(False, f"IBM Equal Access, {what}: {rule} at {where}: {message}")
    review = sorted({f"{rule} ({where.rsplit('/', 2)[-2:][-1]})" for level, rule, where, _ in result if level != "FAIL"})
    print(f"IBM Equal Access, {what}: {len(failed)} violations; to review: {', '.join(review) or 'none'}", flush=True)


def run_checkers(session, what):
    run_axe(session, what)
    run_equal_access(session, what)


def html_validate(site):
    pages = sorted(os.path.join(site, name) for name in os.listdir(site) if name.endswith(".html"))
    done = subprocess.run(["node", HTML_VALIDATE, "--config", HTML_VALIDATE_CONFIG, "--formatter", "text", *pages],
                          capture_output=True, text=True, timeout=120)
    check(done.returncode == 0 and pages, f"html-validate: {done.stdout}{done.stderr}")
    print(f"html-validate: {len(pages)} pages, {'no error' if done.returncode == 0 else 'errors'}", flush=True)


def window_shown(driver):
    return wait_until(lambda: driver.execute_script(
        "const f = document.getElementById('Form1'); return !!f && !f.hidden && document.documentElement.hasAttribute('data-alakzat-ready');"))


def axe_program(session, program, scheme):
    driver = session.driver
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                           {"features": [{"name": "prefers-color-scheme", "value": scheme}]})
    session.open(f"{program}.html")
    check(window_shown(driver), f"{program}: no window")
    if scheme == "dark":
        # axe's contrast holds for a light window too: the window must be dark.
        colours = driver.execute_script(
            "const s = getComputedStyle(document.getElementById('Form1'));"
            "const channels = c => c.match(/[\\d.]+/g).slice(0, 3).map(Number);"
            "return [channels(s.backgroundColor), channels(s.color)];")
        check(max(colours[0]) < 80 and min(colours[1]) > 180,
              f"{program}: in a dark theme the window is {colours[0]} with text {colours[1]}")
    run_checkers(session, f"{program} ({scheme}) at start")
    driver.execute_script(
        "const b = document.getElementById('ComboBox1'); b.focus();"
        "b.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowDown', altKey: true, bubbles: true}));"
        "b.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowDown', bubbles: true}));")
    check(driver.execute_script("return document.getElementById('ComboBox1').getAttribute('aria-expanded');")
          == "true", f"{program}: the list did not open")
    run_checkers(session, f"{program} ({scheme}) with a list open")
    driver.execute_script(
        "const b = document.getElementById('ComboBox1');"
        "b.dispatchEvent(new KeyboardEvent('keydown', {key: 'Escape', bubbles: true}));"
        "document.getElementById('Edit1').value = '3'; document.getElementById('Edit2').value = '4';"
        "document.getElementById('Button1').click(); document.getElementById('Button2').click();")
    check(wait_until(lambda: driver.execute_script("return document.getElementById('Label5').textContent;")),
          f"{program}: the listing wrote nothing")
    run_checkers(session, f"{program} ({scheme}) after a listing")
    driver.execute_script("document.getElementById('Edit1').value = 'q'; document.getElementById('Button1').click();")
    check(wait_until(lambda: driver.execute_script("return !!document.querySelector('[role=alertdialog]');")),
          f"{program}: no message box")
    run_checkers(session, f"{program} ({scheme}) with a message box open")
    driver.execute_script("document.querySelector('[role=alertdialog] button').click();")


def axe_index(session):
    driver = session.driver
    driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
    # A short window, so that a frame taking the focus would scroll the page.
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 1024, "height": 400, "deviceScaleFactor": 1, "mobile": False})
    session.open("index.html")
    frames_ready = "return [...document.querySelectorAll('iframe')].every(f => { const d = f.contentDocument;" \
                   " const w = d && d.getElementById('Form1'); return !!w && !w.hidden && d.documentElement.hasAttribute('data-alakzat-ready'); });"
    check(wait_until(lambda: driver.execute_script(frames_ready)), "index: the frames show no window")
    time.sleep(0.5)
    state = driver.execute_script("return [document.activeElement.tagName, scrollY];")
    check(state == ["BODY", 0], f"index: after loading the focus is on {state[0]} and the page is scrolled {state[1]}")
    names = driver.execute_script(
        "return [...document.querySelectorAll('iframe')].map(f => f.contentDocument.getElementById('Form1')"
        ".getAttribute('aria-label'));")
    check(len(set(names)) == len(names), f"index: the windows are named alike: {names}")
    run_checkers(session, "index")
    driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


def lighthouse(origin, page, form_factor):
    flags = CHROMIUM_FLAGS + OFFLINE_FLAGS + (["--no-sandbox"] if os.geteuid() == 0 else [])
    with tempfile.TemporaryDirectory(prefix="lighthouse-") as home:
        command = ["node", LIGHTHOUSE, f"{origin}/{page}", "--quiet", "--output=json", "--output-path=stdout",
                   f"--only-categories={','.join(LIGHTHOUSE_CATEGORIES)}", "--chrome-flags=" + " ".join(flags),
                   "--locale=en-US"]
        if form_factor == "desktop":
            command.append("--preset=desktop")
        environment = dict(os.environ, CHROME_PATH=CHROMIUM, HOME=home)
        done = subprocess.run(command, capture_output=True, text=True, env=environment, timeout=240)
    what = f"Lighthouse, {page} ({form_factor})"
    if not check(done.returncode == 0, f"{what}: failed: {done.stderr[-2000:]}"):
        return
    report = json.loads(done.stdout)
    if report.get("runtimeError"):
        check(False, f"{what}: {report['runtimeError']}")
    scores = {}
    for name in LIGHTHOUSE_CATEGORIES:
        category = report["categories"][name]
        scores[name] = category["score"]
        if check(category["score"] is not None and category["score"] >= FLOOR,
                 f"{what}: {name} is {category['score']}"):
            continue
        for ref in category["auditRefs"]:
            audit = report["audits"][ref["id"]]
            if ref["weight"] and audit["score"] is not None and audit["score"] < 1:
                print(f"  {ref['id']}: {audit['title']} ({audit.get('displayValue', '')})", flush=True)
    csp = report["audits"].get("csp-xss", {})
    high = [item for item in (csp.get("details") or {}).get("items", []) if item.get("severity") == "High"]
    check(not high, f"{what}: the policy has high-severity findings: {high}")
    print(f"{what}: {scores}", flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--only", choices=("axe", "lighthouse", "html-validate"))
    args = parser.parse_args()
    if args.only in (None, "axe"):
        with BrowserSession(args.site, lang="hu-HU") as session:
            for program in PROGRAMS:
                for scheme in ("light", "dark"):
                    axe_program(session, program, scheme)
            axe_index(session)
            for problem in session.problems():
                check(False, f"axe session: {problem}")
    if args.only in (None, "html-validate"):
        html_validate(args.site)
    if args.only in (None, "lighthouse"):
        with served(args.site) as origin:
            for page in PAGES:
                for form_factor in ("mobile", "desktop"):
                    lighthouse(origin, page, form_factor)
    return outcome("audit", "every page passed")


if __name__ == "__main__":
    sys.exit(main())

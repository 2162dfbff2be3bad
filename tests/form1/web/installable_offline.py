#!/usr/bin/python3
"""The site as an installed app, in headless Chromium, served as a host
should serve it (web/serve.py):

- each program's page has a manifest Chromium reads without error, in
  Hungarian, standalone, with 192 and 512 px icons and a maskable one, and
  Chromium's installability check finds nothing wrong;
- after one visit the service worker has the site; with the server
  stopped, a reload draws the window, and a circle recorded into slot 2 and
  listed gives its sentence, in each program;
- a new version of the site (a new cache name) replaces the old one once
  no page of the old one is open: one cache, the new one, and the pages
  come from it.

  installable_offline.py SITE_FOLDER
"""

import json
import os
import shutil
import sys
import tempfile

from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "web"))
sys.path.insert(0, os.path.join(here, "..", "..", "..", "web"))
from browser_run import BrowserSession  # noqa: E402
from serve import SiteHandler  # noqa: E402
import checks  # noqa: E402
from checks import check, outcome  # noqa: E402

PROGRAMS = ("alakzat-poli", "alakzat-tipus")
CIRCLE = "A kiválasztott elem típusa TCircle. Kerülete: 31,4159265358979 Területe: 78,5"


def wait_until(condition, seconds=20):
    # While the page reloads, the driver may find no document to ask.
    return checks.wait_until(condition, seconds, passing=Exception)


def quiet_handler(site):
    return type("Handler", (SiteHandler,), {"root": site, "log_message": lambda self, *args: None})


def window_ready(driver):
    return wait_until(lambda: driver.execute_script(
        "const f = document.getElementById('Form1'); return !!f && !f.hidden && document.documentElement.hasAttribute('data-alakzat-ready');"))


def worker_ready(driver):
    """The page's service worker has installed the site and is active."""
    return wait_until(lambda: driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "navigator.serviceWorker.ready.then(r => done(!!r.active && r.active.state === 'activated'),"
        " () => done(false));"))


def caches(driver):
    return driver.execute_async_script(
        "const done = arguments[arguments.length - 1]; caches.keys().then(done, () => done(null));")


def record_and_list_a_circle(driver, program):
    kind = driver.find_element(By.ID, "ComboBox1")
    kind.send_keys(Keys.ALT + Keys.ARROW_DOWN)
    kind.send_keys(Keys.ARROW_UP, Keys.ENTER)
    driver.find_element(By.ID, "Edit1").send_keys("5")
    for slot in ("ComboBox2", "ComboBox3"):
        field = driver.find_element(By.ID, slot)
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys("2")
    driver.find_element(By.ID, "Button1").click()
    driver.find_element(By.ID, "Button2").click()
    check(wait_until(lambda: driver.find_element(By.ID, "Label5").text.startswith(CIRCLE)),
          f"{program}: offline, listing slot 2 shows {driver.find_element(By.ID, 'Label5').text!r}")


def installable(session, program):
    driver = session.driver
    session.open(f"{program}.html")
    check(window_ready(driver), f"{program}: no window")
    check(worker_ready(driver), f"{program}: the service worker did not become active")
    manifest = driver.execute_cdp_cmd("Page.getAppManifest", {})
    check(not manifest.get("errors"), f"{program}: the manifest has errors: {manifest.get('errors')}")
    data = json.loads(manifest.get("data") or "{}")
    for key, value in (("lang", "hu"), ("display", "standalone"), ("start_url", f"{program}.html")):
        check(data.get(key) == value, f"{program}: the manifest's {key} is {data.get(key)!r}, not {value!r}")
    icons = {(icon.get("sizes"), icon.get("purpose", "any")) for icon in data.get("icons", [])}
    for icon in (("192x192", "any"), ("512x512", "any"), ("512x512", "maskable")):
        check(icon in icons, f"{program}: the manifest has no {icon[0]} icon for {icon[1]}")
    check(data.get("name") and data.get("short_name") and data.get("theme_color"),
          f"{program}: the manifest lacks a name, a short name or a theme colour")
    errors = driver.execute_cdp_cmd("Page.getInstallabilityErrors", {}).get("installabilityErrors")
    check(errors == [], f"{program}: Chromium finds it not installable: {errors}")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    work = tempfile.mkdtemp(prefix="installable-")
    try:
        site = os.path.join(work, "site")
        shutil.copytree(sys.argv[1], site)
        with BrowserSession(site, lang="hu-HU", window_size=(520, 680), handler=quiet_handler(site)) as session:
            driver = session.driver
            driver.set_script_timeout(20)
            for program in PROGRAMS:
                installable(session, program)
            first = caches(driver)
            check(first is not None and len(first) == 1, f"the site is in {first} caches, not one")

            # Offline: the server gone, both programs from the cache alone.
            session.server.shutdown()
            session.server.server_close()
            for program in PROGRAMS:
                try:
                    session.open(f"{program}.html")
                except WebDriverException as error:
                    check(False, f"{program}: offline, the page does not load: {error.msg}")
                    continue
                check(window_ready(driver), f"{program}: offline, no window after a reload")
                check(driver.execute_script("return !!navigator.serviceWorker.controller;"),
                      f"{program}: offline, the page is not the service worker's")
                record_and_list_a_circle(driver, program)
            problems = [p for p in session.problems() if not p.startswith("failed load")]
            for problem in problems:
                check(False, f"offline: {problem}")

        # A new version: the same folder with another cache name, as a new
        # build gives. The old pages close, a visit installs it, the next
        # one is its own; only its cache is left.
        worker = os.path.join(site, "sw.js")
        with open(worker, encoding="utf-8") as file:
            text = file.read()
        old_name = text.split("const CACHE = ", 1)[1].split(";", 1)[0].strip('"')
        new_name = old_name + "-next"
        with open(worker, "w", encoding="utf-8") as file:
            file.write(text.replace(f'"{old_name}"', f'"{new_name}"'))
        for suffix in (".br", ".gz"):
            os.remove(worker + suffix)
        with BrowserSession(site, lang="hu-HU", window_size=(520, 680), handler=quiet_handler(site)) as session:
            driver = session.driver
            driver.set_script_timeout(20)
            session.open("alakzat-poli.html")
            check(worker_ready(driver), "the first version's worker did not become active")
            # As a user of the old version: the site changes meanwhile.
            with open(worker, "w", encoding="utf-8") as file:
                file.write(text.replace(f'"{old_name}"', f'"{new_name}-2"'))
            # The browser looks for a new worker at each visit; the new one
            # waits while a page of the old one is open.
            replaced = False
            for _ in range(4):
                driver.get("about:blank")
                session.open("alakzat-poli.html")
                check(window_ready(driver), "no window while the version changes")
                if wait_until(lambda: caches(driver) == [f"{new_name}-2"], seconds=5):
                    replaced = True
                    break
            check(replaced, f"after a new version the caches are {caches(driver)}, not only the new one")
            check(driver.execute_async_script(
                "const done = arguments[arguments.length - 1];"
                "caches.open(arguments[0]).then(c => c.match('alakzat-poli.html')).then(r => done(!!r));",
                f"{new_name}-2"), "the new version's cache lacks the page")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return outcome("installable and offline")


if __name__ == "__main__":
    sys.exit(main())

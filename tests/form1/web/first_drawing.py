#!/usr/bin/python3
"""Each program's page as the build made it holds the window as first drawn,
and the program takes those very elements over when it is ready:

- the page as served has every control, the start-up texts and values, and
  neither a style attribute nor an inline script;
- with the .wasm held back by the server, the window is drawn from the HTML
  alone; a click and keys before the program is ready do nothing (the
  window is inert): no text appears, the focus stays out of it;
- once the program is ready, the same elements are the controls (not new
  ones, no text written again, nothing moved), at the same places (in the definition's layout and in the one
  column of a narrow window), one window, the kind selector focused, the
  fields empty, and recording and listing work.

  first_drawing.py SITE_FOLDER
"""

import os
import sys
import threading

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "web"))
sys.path.insert(0, os.path.join(here, "..", "..", "..", "web"))
from browser_run import BrowserSession  # noqa: E402
from serve import SiteHandler  # noqa: E402
from checks import check, outcome, wait_until  # noqa: E402

CONTROLS = ["ComboBox1", "Label1", "Edit1", "Label2", "Edit2", "Label3", "ComboBox2", "Button1", "GroupBox1",
            "Label4", "ComboBox3", "Button2", "Label5"]


def held_back_handler(site, release):
    """The site as served, but the .wasm only once `release` is set."""
    class Handler(SiteHandler):
        root = site

        def do_GET(self):
            if self.path.split("?")[0].endswith(".wasm"):
                release.wait(30)
            super().do_GET()

        def log_message(self, *args):
            pass
    return Handler


PLACES = """
return arguments[0].map(id => {
  const e = document.getElementById(id);
  if (!e) return null;
  const r = e.getBoundingClientRect();
  return [Math.round(r.left), Math.round(r.top), Math.round(r.width), Math.round(r.height)];
});
"""


def static_page(site, program):
    with open(os.path.join(site, program + ".html"), encoding="utf-8") as file:
        page = file.read()
    for id_ in CONTROLS:
        check(f'id="{id_}"' in page, f"{program}: the page as served has no {id_}")
    check("data-alakzat-prerendered" in page and "inert" in page, f"{program}: the window is not marked prerendered")
    check(">Új felvétele</button>" in page and ">Megtekintés:</legend>" in page and 'value="Négyzet"' in page,
          f"{program}: the page lacks the start-up texts")
    check(" style=" not in page, f"{program}: the page holds a style attribute")
    check("<script>" not in page and "<script " in page and page.count("<script") == 1,
          f"{program}: the page holds an inline script")


def early_input_and_take_over(site, program, size):
    program_at = program
    program = f"{program} at {size[0]}x{size[1]}" + (" touch" if size[0] < 520 else "")
    release = threading.Event()
    with BrowserSession(site, lang="hu-HU", window_size=(520, 680), handler=held_back_handler(site, release)) as s:
        driver = s.driver
        phone = size[0] < 520
        if phone:
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                   {"width": size[0], "height": size[1], "deviceScaleFactor": 1, "mobile": True})
            driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        driver.set_page_load_timeout(60)
        # The load waits for the .wasm: open the page without waiting for it.
        driver.execute_script("window.location.href = arguments[0];", s.url(f"{program_at}.html"))
        check(wait_until(lambda: driver.execute_script(
            "const f = document.getElementById('Form1'); return !!f && f.inert && !f.hidden;")),
            f"{program}: no window before the program is ready")
        before = driver.execute_script(PLACES, CONTROLS)
        driver.execute_script("for (const id of arguments[0]) document.getElementById(id).dataset.seen = 'before';",
                              CONTROLS)

        # A user who does not wait: clicks the field and types.
        try:
            driver.find_element(By.ID, "Edit1").click()
        except Exception:
            pass  # an inert element may refuse the click outright
        ActionChains(driver).send_keys("12", Keys.TAB, "3").perform()
        check(driver.execute_script("return document.getElementById('Edit1').value;") == "",
              f"{program}: a key before the program was ready reached the field")
        check(driver.execute_script(
            "return !document.getElementById('Form1').contains(document.activeElement);"),
            f"{program}: the focus went into the window before the program was ready")

        # What the program changes in the window's tree as it takes over:
        # a text written again or an element moved is drawn anew.
        driver.execute_script("""
          window.takeOverChanges = [];
          new MutationObserver(records => {
            for (const r of records) window.takeOverChanges.push(r.type + ' ' + (r.target.id || r.target.nodeName));
          }).observe(document.getElementById('Form1'), {childList: true, characterData: true, subtree: true});""")
        release.set()
        check(wait_until(lambda: driver.execute_script("return !document.getElementById('Form1').inert;")),
              f"{program}: the program did not take the window over")
        after = driver.execute_script(PLACES, CONTROLS)
        changes = driver.execute_script("return window.takeOverChanges;")
        check(changes == [], f"{program}: taking over, the program rewrote or moved parts of the window: {changes}")
        check(before == after, f"{program}: the controls moved when the program took over: {before} -> {after}")
        check(driver.execute_script(
            "return arguments[0].every(id => document.getElementById(id).dataset.seen === 'before');", CONTROLS),
            f"{program}: the program built new elements instead of taking over the page's")
        check(driver.execute_script("return document.querySelectorAll('.alakzat-window').length;") == 1,
              f"{program}: more than one window in the page")
        check(driver.execute_script(
            "const ids = [...document.querySelectorAll('[id]')].map(e => e.id);"
            "return ids.length === new Set(ids).size;"), f"{program}: an id is in the page twice")
        check(driver.execute_script("return document.activeElement && document.activeElement.id;") == "ComboBox1",
              f"{program}: the kind selector has no focus once the program is ready")
        check(driver.execute_script("return document.getElementById('Edit1').value;") == "",
              f"{program}: the early keys came through after all")

        # The window taken over answers: a 3 by 4 square into slot 1, listed.
        driver.find_element(By.ID, "Edit1").send_keys("3")
        driver.find_element(By.ID, "Edit2").send_keys("4")
        driver.find_element(By.ID, "Button1").click()
        driver.find_element(By.ID, "Button2").click()
        check(wait_until(lambda: "TSquare. Kerülete: 14 Területe: 12" in
                         driver.find_element(By.ID, "Label5").text),
              f"{program}: the window taken over does not record and list")
        for problem in s.problems():
            check(False, f"{program}: {problem}")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    site = os.path.abspath(sys.argv[1])
    for program in ("alakzat-poli", "alakzat-tipus"):
        static_page(site, program)
        # The definition's layout, and the one column of a narrow window.
        for size in ((520, 680), (360, 740)):
            early_input_and_take_over(site, program, size)
    return outcome("first drawing")


if __name__ == "__main__":
    sys.exit(main())

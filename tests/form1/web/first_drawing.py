#!/usr/bin/python3
"""Each program's page as the build made it holds the window as first drawn,
which takes input at once, and the program takes those very elements over
when it is ready:

- the page as served has every control, the start-up texts and values, no
  style attribute, and one inline script, the start-up one, by its hash in
  the page's policy;
- with the .js and the .wasm held back by the server, the window is drawn
  from the HTML alone, its first control focused, and takes the keys: what
  needs the program (a click, a pick in the kind selector), made before the
  .js or before the .wasm is there, waits and happens once the program is
  ready, once each and in the order made; the fields keep what was typed,
  the focus stays where the user left it;
- once the program is ready, the same elements are the controls (not new
  ones, no text written again but what the early input changed, nothing
  moved), at the same places (in the definition's layout and in the one
  column of a narrow window), one window, and recording and listing work.

  first_drawing.py SITE_FOLDER
"""

import base64
import hashlib
import os
import re
import sys
import threading
import time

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


def held_back_handler(site, releases):
    """The site as served, but each program's .js and .wasm only once
    releases[".js"] and releases[".wasm"] are set."""
    class Handler(SiteHandler):
        root = site

        def do_GET(self):
            path = self.path.split("?")[0]
            for suffix, release in releases.items():
                if path.endswith(suffix) and path != "/sw.js":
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
    inline = re.findall(r"<script>(.*?)</script>", page, flags=re.S)
    policy = re.search(r'http-equiv="Content-Security-Policy" content="([^"]*)"', page).group(1)
    script_src = next(part for part in policy.split(";") if part.strip().startswith("script-src"))
    check(len(inline) == 1 and page.count("<script") == 2, f"{program}: not one inline script beside the program's")
    check(inline and csp_hash(inline[0]) in script_src and "'unsafe-inline'" not in script_src,
          f"{program}: the inline script is not allowed by its hash alone")


def csp_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


# What a user who does not wait does, in each phase of the start: with
# neither the .js nor the .wasm there, with the .js alone; then what the
# window must show once the program is ready, and the box it must have
# opened once. The list is read once the program has answered it all.
EARLY_INPUT = {
    # Keys into both fields, a recording before the .js, a listing after it.
    "square": {
        "before_js": [("type", "Edit1", "3"), ("type", "Edit2", "4"), ("click", "Button1")],
        "before_wasm": [("click", "Button2")],
        "box": None,
        "then": [],
        "fields": {"Edit1": "3", "Edit2": "4", "ComboBox1": "Négyzet"},
        "focus": "Button2",
        "listed": "TSquare. Kerülete: 14 Területe: 12",
    },
    # A recording that must fail (a square with no second side) before the
    # .js, then a pick of Kör: in this order the program says "not a
    # number" once, and only then hides the second field; a circle is then
    # recorded.
    "circle": {
        "before_js": [("type", "Edit1", "5"), ("click", "Button1")],
        "before_wasm": [("pick", "ComboBox1", "Kör")],
        "box": "''",
        "then": [("click", "Button1"), ("click", "Button2")],
        "fields": {"Edit1": "5", "ComboBox1": "Kör"},
        "focus": None,
        "listed": "TCircle. Kerülete: 31,4159265358979 Területe: 78,5",
    },
}


def act(driver, phone, action):
    verb, target = action[0], action[1]
    if verb == "type":
        driver.find_element(By.ID, target).click()
        ActionChains(driver).send_keys(action[2]).perform()
    elif verb == "click":
        driver.find_element(By.ID, target).click()
    elif verb == "pick":
        # By the keyboard: Alt+Down opens the list on the selected item.
        driver.find_element(By.ID, target).click()
        items = driver.execute_script(
            "return [...document.querySelectorAll('#' + arguments[0] + '-list [role=option]')].map(o => o.textContent);",
            target)
        keys = [Keys.ARROW_UP] * len(items) + [Keys.ARROW_DOWN] * items.index(action[2]) + [Keys.ENTER]
        ActionChains(driver).key_down(Keys.ALT).send_keys(Keys.ARROW_DOWN).key_up(Keys.ALT).send_keys(*keys).perform()


def early_input_and_take_over(site, program, size, case):
    program_at = program
    program = f"{program} at {size[0]}x{size[1]}" + (" touch" if size[0] < 520 else "") + f", {case}"
    case = EARLY_INPUT[case]
    releases = {".js": threading.Event(), ".wasm": threading.Event()}
    with BrowserSession(site, lang="hu-HU", window_size=(520, 680), handler=held_back_handler(site, releases),
                        page_load_strategy="none") as s:
        driver = s.driver
        phone = size[0] < 520
        if phone:
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                   {"width": size[0], "height": size[1], "deviceScaleFactor": 1, "mobile": True})
            driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        # The load waits for the program: the driver does not.
        s.open(f"{program_at}.html")
        check(wait_until(lambda: driver.execute_script(
            "const f = document.getElementById('Form1'); return !!f && !f.inert && !f.hidden;")),
            f"{program}: no window taking input before the program is ready")
        check(driver.execute_script("return document.activeElement && document.activeElement.id;") == "ComboBox1",
              f"{program}: the kind selector has no focus at the first drawing")
        before = driver.execute_script(PLACES, CONTROLS)
        driver.execute_script("for (const id of arguments[0]) document.getElementById(id).dataset.seen = 'before';",
                              CONTROLS)

        for action in case["before_js"]:
            act(driver, phone, action)
        releases[".js"].set()
        check(wait_until(lambda: driver.execute_script("return window.alakzatStart.forms;")),
              f"{program}: the program's .js did not come")
        for action in case["before_wasm"]:
            act(driver, phone, action)
        check(not driver.execute_script("return document.documentElement.hasAttribute('data-alakzat-ready');"),
              f"{program}: ready without its .wasm")

        # What the program changes in the window's tree as it takes over:
        # a text written again or an element moved is drawn anew.
        driver.execute_script("""
          window.takeOverChanges = [];
          new MutationObserver(records => {
            for (const r of records) {
              const e = r.target.nodeType === 1 ? r.target : r.target.parentElement;
              window.takeOverChanges.push(r.type + ' ' + (e.closest('[id]') || e).id);
            }
          }).observe(document.getElementById('Form1'), {childList: true, characterData: true, subtree: true});""")
        releases[".wasm"].set()
        check(wait_until(lambda: driver.execute_script(
            "return document.documentElement.hasAttribute('data-alakzat-ready') ||"
            " !!document.querySelector('[role=alertdialog]');")),
            f"{program}: the program did not take the window over")
        if case["box"] is not None:
            check(wait_until(lambda: driver.execute_script("return !!document.querySelector('[role=alertdialog]');")),
                  f"{program}: the early recording's error did not come")
            ActionChains(driver).send_keys(Keys.ENTER).perform()
            check(wait_until(lambda: driver.execute_script(
                "return document.documentElement.hasAttribute('data-alakzat-ready');")),
                f"{program}: the early input was not all answered")
            time.sleep(0.5)
            check(not driver.execute_script("return !!document.querySelector('[role=alertdialog]');"),
                  f"{program}: the early recording was answered twice")
        after = driver.execute_script(PLACES, CONTROLS)
        changes = driver.execute_script("return window.takeOverChanges;")
        # Only the listing writes into the window here, and a pick of Kör
        # the first field's label.
        check(all(change.endswith((" Label5", " Label1")) for change in changes),
              f"{program}: taking over, the program rewrote or moved parts of the window: {changes}")
        check(driver.execute_script(
            "return arguments[0].every(id => document.getElementById(id).dataset.seen === 'before');", CONTROLS),
            f"{program}: the program built new elements instead of taking over the page's")
        check(driver.execute_script("return document.querySelectorAll('.alakzat-window').length;") == 1,
              f"{program}: more than one window in the page")
        check(driver.execute_script(
            "const ids = [...document.querySelectorAll('[id]')].map(e => e.id);"
            "return ids.length === new Set(ids).size;"), f"{program}: an id is in the page twice")
        fields = driver.execute_script("return Object.fromEntries(arguments[0].map(id => [id,"
                                       " document.getElementById(id).value]));", list(case["fields"]))
        check(fields == case["fields"], f"{program}: the fields lost what was typed early: {fields}")
        if case["focus"]:
            check(driver.execute_script("return document.activeElement.id;") == case["focus"],
                  f"{program}: the program moved the focus the user had placed")
        if "Kör" in case["fields"].values():
            check(driver.execute_script("return document.getElementById('Edit2').closest('[hidden]') !== null;"),
                  f"{program}: the early pick of Kör did not reach the program")
        else:
            check(before == after, f"{program}: the controls moved when the program took over: {before} -> {after}")

        for action in case["then"]:
            act(driver, phone, action)
        check(wait_until(lambda: case["listed"] in driver.find_element(By.ID, "Label5").text),
              f"{program}: the window does not record and list as the early input asked: "
              f"{driver.find_element(By.ID, 'Label5').text!r}")
        for problem in s.problems():
            check(False, f"{program}: {problem}")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    site = os.path.abspath(sys.argv[1])
    for program in ("alakzat-poli", "alakzat-tipus"):
        static_page(site, program)
        # The definition's layout, and the one column of a narrow window.
        for size, case in (((520, 680), "square"), ((360, 740), "circle")):
            early_input_and_take_over(site, program, size, case)
    return outcome("first drawing")


if __name__ == "__main__":
    sys.exit(main())

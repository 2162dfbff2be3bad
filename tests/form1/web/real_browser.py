#!/usr/bin/python3
"""Each program's page in three engines, worked by real key and mouse input
through WebDriver: headless Chromium (chromedriver), Firefox ESR (WebDriver
BiDi) and WebKitGTK (WebKitWebDriver's MiniBrowser on a virtual display);
see tests/web/engines.py. It records and lists a circle and a square, reads
the result and the accessible names and roles back as the browser computes
them, answers a bad length and a bad slot in message boxes, and finds no
error in the console. First, on a page of its own, it records with every
field empty, closes the box that asks for them (Enter, with the focus off the box's
button), and then records and lists a square: a handler that does not go on after its box (a function on the
way to the box that Asyncify left as it was) leaves the listing empty.

  real_browser.py SITE_FOLDER [--engines chromium,firefox,webkit] [--screenshots FOLDER]

The slot with a line break comes through the clipboard in Chromium, whose
driver grants the clipboard; the others type the text it becomes.

With --screenshots, each page's picture after the session at 100 % and at
200 % zoom, <program>-browser.png and <program>-browser@2x.png, and with its
message box open, <program>-box.png and <program>-box@2x.png.
"""

import argparse
import os
import sys

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
from browser_run import BrowserSession  # noqa: E402
from engines import FirefoxSession, WebKitSession  # noqa: E402
import checks  # noqa: E402
from checks import wait_until  # noqa: E402

ENGINES = {"chromium": BrowserSession, "firefox": FirefoxSession, "webkit": WebKitSession}

PROMPT = "Töltsön ki minden mezőt, egész számokkal!"
PROGRAMS = {
    "alakzat-poli": {"end": ".", "bad_length": PROMPT, "empty_fields": PROMPT},
    "alakzat-tipus": {"end": "", "bad_length": "'q' is not a valid integer value.",
                      "empty_fields": "'' is not a valid integer value."},
}
SQUARE = "A kiválasztott elem típusa TSquare. Kerülete: 14 Területe: 12"
engine_now = ""


def check(condition, what):
    checks.check(condition, f"[{engine_now}] {what}")


class Page:
    def __init__(self, session, program):
        self.session = session
        self.driver = session.driver
        self.program = program
        session.open(f"{program}.html")
        check(wait_until(lambda: self.driver.execute_script(
            "const f = document.getElementById('Form1'); return !!f && !f.hidden && document.documentElement.hasAttribute('data-alakzat-ready');")), f"{program}: no window")
        # And drawn: the page focuses its first control in its first frame
        # (web/startup.js), which can come after the program is ready. In a
        # new home folder it does in WebKit: with no Mesa shader cache yet,
        # its first frame waits some 150 ms for llvmpipe's shaders.
        self.driver.execute_script("return new Promise(drawn => requestAnimationFrame(() => drawn(true)));")

    def element(self, id_):
        return self.driver.find_element(By.ID, id_)

    def focused(self):
        return self.driver.execute_script("return document.activeElement && document.activeElement.id;")

    def keys(self, *keys):
        if hasattr(self.driver, "send_keys_to_page"):
            self.driver.send_keys_to_page(*keys)
        else:
            ActionChains(self.driver).send_keys(*keys).perform()

    def named(self, element, name, role=None):
        """Whether the browser names ELEMENT so, with that role."""
        if hasattr(self.session, "has_name"):
            return self.session.has_name(element, name, role)
        return element.accessible_name == name and (role is None or element.aria_role == role)

    def covered(self, id_):
        """Whether a click on the element's middle would land on the open box's overlay."""
        return self.driver.execute_script(
            "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
            "const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);"
            "return !!hit && !!hit.closest('.alakzat-overlay');", id_)

    def retype(self, id_, text):
        field = self.element(id_)
        field.click()
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(text)

    def pick_by_mouse(self, box, item):
        self.driver.find_element(By.CSS_SELECTOR, f"#{box} + button").click()
        listbox = self.element(self.element(box).get_attribute("aria-controls"))
        option = [o for o in listbox.find_elements(By.CSS_SELECTOR, "[role=option]") if o.text == item]
        check(len(option) == 1 and listbox.is_displayed(), f"{self.program}: {box} shows no option {item}")
        if option:
            option[0].click()

    def result(self):
        # The text as drawn (WebKit's driver gives a live region's text as '').
        return self.driver.execute_script("return document.getElementById('Label5').innerText;")

    def handlers_finished(self):
        return self.driver.execute_script(
            "return document.documentElement.getAttribute('data-alakzat-running-events') === '0';")

    def message_box(self):
        boxes = self.driver.find_elements(By.CSS_SELECTOR, "[role=alertdialog]")
        return boxes[0] if boxes else None


def names_and_roles(page):
    p = page.program
    expected = {
        "ComboBox1": ("Alakzat fajtája", "combobox"),
        "Edit1": ("Az a oldal hossza:", "textbox"),
        "Edit2": ("A b oldal hossza:", "textbox"),
        "ComboBox2": ("Index:", "combobox"),
        "Button1": ("Új felvétele", "button"),
        "GroupBox1": ("Megtekintés:", "group"),
        "ComboBox3": ("Index:", "combobox"),
        "Button2": ("Listázás", "button"),
        "Label5": ("", "status"),
    }
    for id_, (name, role) in expected.items():
        element = page.element(id_)
        if name:
            check(page.named(element, name, role), f"{p}: {id_} is not named {name!r} with the role {role!r}")
        elif hasattr(element, "aria_role"):
            check(element.aria_role == role, f"{p}: {id_} has the role {element.aria_role!r}, not {role!r}")


def box_then_listing(page):
    """The first handler asks for the empty fields in a box; once it is
    closed, the window records and lists as before."""
    p, program, driver = page.program, PROGRAMS[page.program], page.driver
    page.element("Button1").click()
    check(wait_until(lambda: page.message_box() is not None and program["empty_fields"] in page.message_box().text),
          f"{p}: recording with empty fields opened no box asking for them")
    # Enter closes the box with the focus off its button too, as a screen
    # reader's browse mode leaves it when it reads the box (Orca 48).
    driver.execute_script("document.activeElement.blur();")
    page.keys(Keys.ENTER)
    check(wait_until(lambda: page.message_box() is None), f"{p}: Enter did not close the box for the empty fields")
    check(wait_until(page.handlers_finished), f"{p}: the handler that asked for the empty fields did not go on")
    page.retype("Edit1", "3")
    page.retype("Edit2", "4")
    page.element("Button1").click()
    page.element("Button2").click()
    check(wait_until(lambda: page.result() == SQUARE + program["end"]),
          f"{p}: after the box for the empty fields, a 3 by 4 square lists as {page.result()!r}")
    check(wait_until(page.handlers_finished), f"{p}: the recording and listing after the box did not end")


def session(page, box_picture=None):
    p, program = page.program, PROGRAMS[page.program]
    driver = page.driver
    check(driver.title == p, f"{p}: the page's title is {driver.title!r}")
    check(page.focused() == "ComboBox1", f"{p}: {page.focused()!r} has the focus at start, not ComboBox1")
    names_and_roles(page)

    # A circle by keyboard: Alt+Down opens the kind's list, Up and Enter pick
    # "Kör"; Tab goes on to the radius, skipping the hidden field.
    page.keys(Keys.ALT + Keys.ARROW_DOWN)
    check(page.element("ComboBox1").get_attribute("aria-expanded") == "true", f"{p}: Alt+Down opened no list")
    page.keys(Keys.ARROW_UP, Keys.ENTER)
    check(page.element("ComboBox1").get_attribute("value") == "Kör", f"{p}: the keyboard did not pick Kör")
    check(page.named(page.element("Edit1"), "Sugár :", "textbox"), f"{p}: with a circle Edit1 is not named 'Sugár :'")
    check(not page.element("Edit2").is_displayed(), f"{p}: Edit2 is shown with a circle")
    page.keys(Keys.TAB, "5", Keys.TAB)
    check(page.focused() == "Button1", f"{p}: Tab from the radius went to {page.focused()!r}")
    page.pick_by_mouse("ComboBox2", "2")
    page.element("Button1").click()
    page.retype("ComboBox3", "2")
    page.keys(Keys.TAB, " ")
    circle = "A kiválasztott elem típusa TCircle. Kerülete: 31,4159265358979 Területe: 78,5" + program["end"]
    check(wait_until(lambda: page.result() == circle), f"{p}: listing the circle shows {page.result()!r}")

    # A square by mouse and typing; Enter presses the focused button.
    page.pick_by_mouse("ComboBox1", "Négyzet")
    check(page.element("Edit2").is_displayed(), f"{p}: Edit2 stays hidden with a square")
    page.retype("Edit1", "3")
    page.retype("Edit2", "4")
    page.retype("ComboBox2", "3")
    page.element("Button1").send_keys(Keys.ENTER)
    page.retype("ComboBox3", "3")
    page.element("Button2").click()
    square = SQUARE + program["end"]
    check(wait_until(lambda: page.result() == square), f"{p}: listing the square shows {page.result()!r}")

    # A bad length: the box holds the focus and the window's input until
    # Escape, then the handler ends and the window answers again.
    page.retype("Edit1", "q")
    page.element("Button1").click()
    check(wait_until(lambda: page.message_box() is not None), f"{p}: no message box for a bad length")
    box = page.message_box()
    if box is not None:
        check(page.named(box, p, "alertdialog"), f"{p}: the box is no alertdialog named {p!r}")
        check(program["bad_length"] in box.text, f"{p}: the box says {box.text!r}")
        check(driver.switch_to.active_element.text == "OK", f"{p}: the focus is not on the box's OK")
        if box_picture:
            driver.save_screenshot(box_picture)
        check(page.covered("Button2"), f"{p}: the window takes a click while the box is open")
        page.keys(Keys.ESCAPE)
        check(wait_until(lambda: page.message_box() is None), f"{p}: Escape did not close the box")
        # A handler that cannot be resumed (a function on its way to the box
        # left out of Asyncify's list) stops here without a word.
        check(wait_until(page.handlers_finished), f"{p}: the handler that showed the box did not go on after it")
        check(page.focused() == "Button1", f"{p}: after the box the focus is on {page.focused()!r}")
    # A real paste through the clipboard: the browser makes the inner line
    # break a blank and drops the last one, as the page tests' paste does.
    slot = page.element("ComboBox3")
    if page.session.engine == "chromium":
        driver.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": page.session.origin, "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "navigator.clipboard.writeText(arguments[0]).then(() => done(), () => done());", "1\r\n2\n")
        slot.click()
        slot.send_keys(Keys.CONTROL, "a")
        slot.send_keys(Keys.CONTROL, "v")
    else:
        page.retype("ComboBox3", "1 2")
    check(slot.get_attribute("value") == "1 2", f"{p}: a pasted '1\\r\\n2\\n' became {slot.get_attribute('value')!r}")
    page.element("Button2").click()
    check(wait_until(lambda: page.message_box() is not None and "'1 2' is not a valid integer value." in
                     page.message_box().text), f"{p}: listing the pasted slot gave no report naming it")
    page.keys(Keys.ENTER)
    check(wait_until(lambda: page.message_box() is None), f"{p}: Enter did not close the box")
    check(wait_until(page.handlers_finished), f"{p}: the handler that reported the pasted slot did not go on")

    page.retype("Edit1", "3")
    page.retype("ComboBox3", "2")
    page.element("Button2").click()
    check(wait_until(lambda: page.result() == circle), f"{p}: after the box, listing shows {page.result()!r}")
    # The session's picture shows the first slot's sentence.
    page.element("ComboBox3").click()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--engines", default=",".join(ENGINES), help="of " + ", ".join(ENGINES))
    parser.add_argument("--screenshots", help="Chromium's pictures of each page, at 100 % and 200 %")
    args = parser.parse_args()
    global engine_now
    for engine in args.engines.split(","):
        engine_now = engine
        for program in PROGRAMS:
            scales = (1, 2) if args.screenshots and engine == "chromium" else (1,)
            for scale in scales:
                if engine == "chromium":
                    browser = BrowserSession(args.site, lang="hu-HU", window_size=(520, 680), scale=scale)
                else:
                    browser = ENGINES[engine](args.site, lang="hu-HU")
                with browser:
                    if scale == 1:
                        box_then_listing(Page(browser, program))
                    page = Page(browser, program)
                    suffix = ("" if scale == 1 else f"@{scale}x") + ".png"
                    picture = (lambda what: os.path.join(args.screenshots, f"{program}-{what}{suffix}")) \
                        if len(scales) > 1 else (lambda what: None)
                    session(page, picture("box"))
                    if len(scales) > 1:
                        browser.driver.save_screenshot(picture("browser"))
                    for problem in browser.problems():
                        check(False, f"{program} in {engine}: {problem}")
            print(f"real browser: {program} in {engine} done", flush=True)
    return checks.outcome("real browser", "both programs passed in " + ", ".join(args.engines.split(",")))


if __name__ == "__main__":
    sys.exit(main())

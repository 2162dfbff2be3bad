#!/usr/bin/python3
"""Each program's page where the window does not fit or a finger works it,
in headless Chromium with its device emulation: a 360 by 740 phone (touch,
so `pointer: coarse`), 320 CSS pixels, a desktop at 400 % zoom, a tablet
wider than the window; then WCAG's text spacing, and forced colours.

On the phone a circle of radius 5 is recorded into slot 2 and listed by taps
alone (the fields get their text as an on-screen keyboard gives it), and a
bad length raises the box, closed by a tap on its OK. Everywhere it checks:
no sideways scrolling; one column in the order of the definition's places,
each label above or beside its field; on a touch screen each target at least
44 by 44 and each text at least 16 pixels. With text spacing no text is cut
off or runs under another control; in forced colours the highlighted item,
the focus and the box stay visible.

  small_screens.py SITE_FOLDER [--screenshots FOLDER]
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
from browser_run import BrowserSession  # noqa: E402
from checks import check, outcome, wait_until  # noqa: E402

CIRCLE = "A kiválasztott elem típusa TCircle. Kerülete: 31,4159265358979 Területe: 78,5"


# What the page measures of itself, in one script: the visible controls'
# boxes and texts in the window and the box, and the page's scroll width.
MEASURE = r"""
const visible = e => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
const box = e => { const r = e.getBoundingClientRect(); return {x: r.left, y: r.top, w: r.width, h: r.height}; };
const root = document.getElementById('Form1');
const targets = [...document.querySelectorAll(
    '#Form1 input, #Form1 button, #Form1 .alakzat-combo, #Form1 [role=option], [role=alertdialog] button')]
  .filter(visible).map(e => ({id: e.id || e.className || e.textContent, rect: box(e),
                              option: e.getAttribute('role') === 'option'}));
const texts = [];
const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
for (let node = walker.nextNode(); node; node = walker.nextNode()) {
  const parent = node.parentElement;
  if (!node.textContent.trim() || !visible(parent) || parent.closest('h1, noscript, [hidden]')) continue;
  texts.push({text: node.textContent.trim().slice(0, 30), size: parseFloat(getComputedStyle(parent).fontSize)});
}
const labels = [...root.querySelectorAll('label[for]')].filter(visible).map(label => {
  const named = document.getElementById(label.htmlFor);
  const field = named.closest('.alakzat-combo') || named;
  return {label: label.id, field: named.id, labelRect: box(label), fieldRect: box(field)};
});
const column = [...root.querySelectorAll('.alakzat-client > *, .alakzat-client fieldset > *')]
  .filter(e => visible(e) && (e.id || e.querySelector('input[id]')) && !e.matches('legend, .alakzat-frame'))
  .map(e => ({id: e.id || e.querySelector('input[id]').id, rect: box(e),
              place: parseFloat(getComputedStyle(e).order), parent: e.parentElement.id}));
return {reflowed: root.classList.contains('alakzat-reflow') || (root.hasAttribute('data-alakzat-prerendered') &&
                  getComputedStyle(root).width !== root.style.width && root.getBoundingClientRect().width < 455),
        coarse: matchMedia('(pointer: coarse)').matches,
        scrollWidth: document.scrollingElement.scrollWidth, width: document.documentElement.clientWidth,
        targets, texts, labels, column};
"""


class Page:
    def __init__(self, browser, program, width, height, touch, scale=1,
                 ready="const f = document.getElementById('Form1'); return !!f && !f.hidden && document.documentElement.hasAttribute('data-alakzat-ready');"):
        self.browser, self.program, self.driver = browser, program, browser.driver
        self.touch = touch
        self.cdp("Emulation.setDeviceMetricsOverride",
                 {"width": width, "height": height, "deviceScaleFactor": scale, "mobile": touch})
        self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5 if touch else 1})
        browser.open(f"{program}.html")
        self.name = f"{program} at {width}x{height}{' touch' if touch else ''}"
        check(wait_until(lambda: self.driver.execute_script(
            ready if ready.startswith("const") else f"return {ready};")), f"{self.name}: no window")

    def cdp(self, command, arguments):
        return self.driver.execute_cdp_cmd(command, arguments)

    def js(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def center(self, selector):
        rect = self.js("const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                       "return [r.left + r.width / 2, r.top + r.height / 2];", selector)
        return rect

    def tap(self, selector):
        self.js("document.querySelector(arguments[0]).scrollIntoView({block: 'center'});", selector)
        x, y = self.center(selector)
        # A finger down and up: the browser makes the pointer, touch, mouse
        # and click events of a tap from it.
        self.cdp("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        self.cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        time.sleep(0.1)

    def pick(self, box, item):
        self.tap(f"#{box} + button")
        check(self.js("return document.getElementById(arguments[0]).getAttribute('aria-expanded');", box) == "true",
              f"{self.name}: a tap on {box}'s arrow opened no list")
        self.check_measures(f"{box}'s list open")
        options = self.js("return [...document.querySelectorAll('#' + arguments[0] + '-list [role=option]')]"
                          ".map(o => o.textContent);", box)
        if check(item in options, f"{self.name}: {box}'s list has no {item!r}"):
            self.tap(f"#{box}-list-{options.index(item)}")
        check(self.js("return document.getElementById(arguments[0]).value;", box) == item,
              f"{self.name}: a tap on {item!r} did not pick it in {box}")

    def type_by_keyboard(self, field, text):
        self.tap(f"#{field}")
        focused = self.js("const e = document.activeElement; return [e.id, e.readOnly, e.inputMode, e.type];")
        check(focused[:3] == [field, False, ""] and focused[3] == "text",
              f"{self.name}: a tap on {field} gave no field for the keyboard ({focused})")
        self.js("document.activeElement.select();")
        self.cdp("Input.insertText", {"text": text})

    def check_measures(self, when):
        m = self.js(MEASURE)
        n = f"{self.name}, {when}"
        check(m["scrollWidth"] <= m["width"], f"{n}: the page scrolls sideways ({m['scrollWidth']} > {m['width']})")
        if self.touch:
            check(m["coarse"], f"{n}: the touch screen's pointer is not coarse")
            for t in m["targets"]:
                check(t["rect"]["w"] >= 44 and t["rect"]["h"] >= 44,
                      f"{n}: {t['id']!r} is {t['rect']['w']:.0f}x{t['rect']['h']:.0f}, under 44x44")
            small = [t for t in m["texts"] if t["size"] < 16]
            check(not small, f"{n}: text under 16 px: {small[:3]}")
        return m

    def check_column(self, m):
        n = self.name
        check(m["reflowed"], f"{n}: the window did not reflow")
        for parent in {c["parent"] for c in m["column"]}:
            items = [c for c in m["column"] if c["parent"] == parent]
            by_place = sorted(items, key=lambda c: c["place"])
            by_screen = sorted(items, key=lambda c: (c["rect"]["y"], c["rect"]["x"]))
            check([c["id"] for c in by_screen] == [c["id"] for c in by_place],
                  f"{n}: the column is {[c['id'] for c in by_screen]}, not in the order of the places")
            lefts = {round(c["rect"]["x"]) for c in items}
            check(len(lefts) == 1, f"{n}: the controls in {parent} stand at {sorted(lefts)}, not in one column")
        for pair in m["labels"]:
            label, field = pair["labelRect"], pair["fieldRect"]
            above = label["y"] + label["h"] <= field["y"] + 0.5
            beside = label["x"] + label["w"] <= field["x"] + 0.5 and abs(label["y"] - field["y"]) < field["h"]
            check(above or beside, f"{n}: {pair['label']} is neither above nor beside {pair['field']}")


def phone_session(browser, program, screenshots):
    page = Page(browser, program, 360, 740, touch=True)
    page.check_column(page.check_measures("at start"))
    if screenshots:
        browser.driver.save_screenshot(os.path.join(screenshots, f"{program}-phone.png"))
    page.pick("ComboBox1", "Kör")
    page.type_by_keyboard("Edit1", "5")
    page.pick("ComboBox2", "2")
    page.tap("#Button1")
    page.pick("ComboBox3", "2")
    page.tap("#Button2")
    result = lambda: page.js("return document.getElementById('Label5').textContent;")  # noqa: E731
    check(wait_until(lambda: result().startswith(CIRCLE)), f"{page.name}: taps listed {result()!r}")
    page.check_measures("after listing")
    if screenshots:
        browser.driver.save_screenshot(os.path.join(screenshots, f"{program}-phone-listed.png"))

    page.type_by_keyboard("Edit1", "q")
    page.tap("#Button1")
    check(wait_until(lambda: page.js("return !!document.querySelector('[role=alertdialog]');")),
          f"{page.name}: no box for a bad length")
    page.check_measures("with the box open")
    if screenshots:
        browser.driver.save_screenshot(os.path.join(screenshots, f"{program}-phone-box.png"))
    page.tap("[role=alertdialog] button")
    check(wait_until(lambda: page.js("return !document.querySelector('[role=alertdialog]');")),
          f"{page.name}: a tap on OK did not close the box")


def prerendered_phone(browser, program):
    # The page as its HTML draws it, before (here: without) the program: the
    # phone's column already, nothing to scroll sideways.
    browser.driver.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": True})
    try:
        page = Page(browser, program, 360, 740, touch=True, ready="!!document.getElementById('Form1')")
        page.name += ", as prerendered"
        page.check_column(page.check_measures("before the program"))
    finally:
        browser.driver.execute_cdp_cmd("Emulation.setScriptExecutionDisabled", {"value": False})


def narrow_pages(browser, program):
    # 320 CSS pixels on a phone, and a desktop window of 1280 at 400 % zoom:
    # one column, nothing to scroll sideways. A tablet wider than the window
    # reflows too, as a finger needs its targets.
    for width, height, touch in ((320, 640, True), (320, 256, False), (1024, 768, True)):
        page = Page(browser, program, width, height, touch)
        page.check_column(page.check_measures("at start"))
        page.pick("ComboBox2", "3") if touch else None
    page = Page(browser, program, 1024, 768, False)
    check(not page.js(MEASURE)["reflowed"], f"{page.name}: a desktop wide enough reflows the window")


# WCAG 1.4.12's spacing, as its bookmarklet sets it; through the CSSOM, as
# the page's policy refuses a new <style> (a browser extension is let in).
TEXT_SPACING = """
const sheet = new CSSStyleSheet();
sheet.replaceSync(`* { line-height: 1.5 !important; letter-spacing: 0.12em !important;
  word-spacing: 0.16em !important; } p { margin-bottom: 2em !important; }`);
document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
return getComputedStyle(document.getElementById('Form1')).letterSpacing;
"""

# Each visible text's own box against its element's clip and against every
# other control's box: a text cut off, or running under another control.
CUT_OR_COVERED = r"""
const visible = e => e.getClientRects().length > 0;
const controls = [...document.querySelectorAll('#Form1 input, #Form1 button, #Form1 label, #Form1 .alakzat-label, '
                                              + '#Form1 legend, [role=alertdialog] button')].filter(visible);
const problems = [];
// An open box or list covers the window: then only its own texts count.
const top = document.querySelector('[role=alertdialog]') || document.querySelector('[role=listbox]:not([hidden])')
            || document.body;
const walker = document.createTreeWalker(top, NodeFilter.SHOW_TEXT);
for (let node = walker.nextNode(); node; node = walker.nextNode()) {
  const owner = node.parentElement;
  if (!node.textContent.trim() || !visible(owner) || owner.closest('h1, noscript')) continue;
  const range = document.createRange();
  range.selectNodeContents(node);
  const text = range.getBoundingClientRect();
  for (let clip = owner; clip && clip !== document.body; clip = clip.parentElement) {
    const style = getComputedStyle(clip);
    if (style.overflowX === 'visible' && style.overflowY === 'visible') continue;
    const r = clip.getBoundingClientRect();
    if (text.left < r.left - 1 || text.right > r.right + 1 || text.top < r.top - 1 || text.bottom > r.bottom + 1)
      problems.push(`${node.textContent.trim().slice(0, 30)!r} is cut off by ${clip.id || clip.className}`);
  }
  for (const other of controls) {
    if (other.contains(owner) || owner.contains(other) || !top.contains(other)) continue;
    const r = other.getBoundingClientRect();
    const overlap = Math.min(text.right, r.right) - Math.max(text.left, r.left) > 1 &&
                    Math.min(text.bottom, r.bottom) - Math.max(text.top, r.top) > 1;
    if (overlap) problems.push(`'${node.textContent.trim().slice(0, 30)}' runs under ${other.id || other.tagName}`);
  }
}
return problems;
""".replace("!r}", "}")


def text_spacing(browser, program):
    for width, height, touch in ((1024, 768, False), (360, 740, True)):
        page = Page(browser, program, width, height, touch)
        check(page.js(TEXT_SPACING) != "normal", f"{page.name}: the text spacing did not apply")
        for when in ("at start", "with a list open", "with a box open"):
            if when == "with a list open":
                page.js("const b = document.getElementById('ComboBox1'); b.focus();"
                        "b.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowDown', altKey: true, bubbles: true}));")
                check(page.js("return document.getElementById('ComboBox1').getAttribute('aria-expanded');") == "true",
                      f"{page.name}: the list did not open")
            elif when == "with a box open":
                page.js("document.getElementById('Edit1').value = 'q';")
                page.js("document.getElementById('Button1').click();")
                wait_until(lambda: page.js("return !!document.querySelector('[role=alertdialog]');"))
            problems = page.js(CUT_OR_COVERED)
            check(not problems, f"{page.name} with WCAG's text spacing, {when}: {problems}")
        page.js("document.querySelector('[role=alertdialog] button').click();")


# Visible in forced colours: the highlighted item differs from the other
# items, the focused field shows a ring, the box has a border.
FORCED = r"""
const color = (e, p) => getComputedStyle(e)[p];
const list = document.getElementById('ComboBox1-list');
const [first, second] = list.querySelectorAll('[role=option]');
const focused = document.activeElement;
const ring = getComputedStyle(focused);
return {forced: matchMedia('(forced-colors: active)').matches,
        highlighted: [color(second, 'backgroundColor'), color(second, 'color')],
        plain: [color(first, 'backgroundColor'), color(first, 'color')],
        ring: [ring.outlineStyle, parseFloat(ring.outlineWidth), ring.outlineColor, color(focused, 'backgroundColor')]};
"""


def forced_colours(browser, program, screenshots):
    page = Page(browser, program, 1024, 768, False)
    page.cdp("Emulation.setEmulatedMedia", {"features": [{"name": "forced-colors", "value": "active"}]})
    page.js("const b = document.getElementById('ComboBox1'); b.focus();"
            "b.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowDown', altKey: true, bubbles: true}));"
            "b.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowDown', bubbles: true}));")
    state = page.js(FORCED)
    n = f"{program} in forced colours"
    check(state["forced"], f"{n}: forced colours are not active")
    check(state["highlighted"] != state["plain"], f"{n}: the highlighted item looks like the others: {state}")
    check(state["ring"][0] != "none" and state["ring"][1] >= 1, f"{n}: the focused field shows no ring: {state}")
    if screenshots:
        browser.driver.save_screenshot(os.path.join(screenshots, f"{program}-forced-list.png"))
    page.js("document.getElementById('Edit1').value = 'q'; document.getElementById('Button1').click();")
    wait_until(lambda: page.js("return !!document.querySelector('[role=alertdialog]');"))
    border = page.js("const s = getComputedStyle(document.querySelector('[role=alertdialog]'));"
                     "return [s.borderTopStyle, parseFloat(s.borderTopWidth)];")
    check(border[0] != "none" and border[1] >= 1, f"{n}: the box has no border: {border}")
    if screenshots:
        browser.driver.save_screenshot(os.path.join(screenshots, f"{program}-forced-box.png"))
    page.cdp("Emulation.setEmulatedMedia", {"features": []})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--screenshots")
    args = parser.parse_args()
    for program in ("alakzat-poli", "alakzat-tipus"):
        with BrowserSession(args.site, lang="hu-HU") as browser:
            prerendered_phone(browser, program)
            phone_session(browser, program, args.screenshots)
            narrow_pages(browser, program)
            text_spacing(browser, program)
            forced_colours(browser, program, args.screenshots)
            for problem in browser.problems():
                check(False, f"{program}: {problem}")
    return outcome("small screens")


if __name__ == "__main__":
    sys.exit(main())

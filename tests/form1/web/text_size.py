#!/usr/bin/python3
"""Each program's page at the text size a user sets: in Chromium (Settings,
Appearance, Font size, and the minimum font size) a default font of 24
pixels, a minimum of 24 and one of 32; in Firefox ESR and WebKitGTK the
text alone zoomed to 150 % and 200 % (Firefox: Ctrl++ with "Zoom text
only"; WebKit: zoom-text-only with the view's zoom level) and a default
font of 24. On a
desktop 1280 pixels wide and on a page 360 wide (a phone, by touch in
Chromium), at start, with a list open, after a listing and with a message
box open.

The window grows with the text: by the default font size over 16, by the
minimum font size over the window's 11 pixel font, or by the text zoom,
whichever is more, in every direction (its frame, its controls' places and
sizes); where it then does not fit the page it takes the one column of a
narrow page. Everywhere: no word cut off or running under another
control, no field too low for its text, nothing to scroll sideways or
beyond the page's sides; on the desktop in Chromium, axe and IBM's engine
find no violation (the window is the same in both programs: checked in
one).

  text_size.py SITE_FOLDER [--engines chromium,firefox,webkit] [--screenshots FOLDER]
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_run import BrowserSession  # noqa: E402
from engines import FirefoxSession, WebKitSession  # noqa: E402
from checks import check, outcome, wait_until  # noqa: E402
from audit import run_checkers  # noqa: E402
from small_screens import CUT_OR_COVERED, MEASURE, Page  # noqa: E402

# Word by word: a blank that wraps hangs past its box, as it should, and is
# not text cut off.
CUT_OR_COVERED_WORDS = CUT_OR_COVERED.replace("""  const range = document.createRange();
  range.selectNodeContents(node);
  const text = range.getBoundingClientRect();""", """  for (const word of node.textContent.matchAll(/\\S+/g)) {
  const range = document.createRange();
  range.setStart(node, word.index);
  range.setEnd(node, word.index + word[0].length);
  const text = range.getBoundingClientRect();""").replace("""    if (overlap) problems.push(`'${node.textContent.trim().slice(0, 30)}' runs under ${other.id || other.tagName}`);
  }""", """    if (overlap) problems.push(`'${node.textContent.trim().slice(0, 30)}' runs under ${other.id || other.tagName}`);
  }
  }""")
assert CUT_OR_COVERED_WORDS.count("matchAll") == 1 and CUT_OR_COVERED_WORDS.count("  }\n  }") >= 1

WINDOW = (455, 480)  # the definition's size, in pixels at 16 px
FONT = 11            # the window's font, in pixels at 16 px

# Each visible field's text against its content box: the height a line of
# its font takes, and the width of its value. The probe's size is relative
# to the page's, as a size in pixels would be zoomed once more where the
# text alone is zoomed.
FIELDS_TOO_SMALL = r"""
const problems = [];
const base = parseFloat(getComputedStyle(document.body).fontSize);
for (const field of document.querySelectorAll('#Form1 input')) {
  if (field.getClientRects().length === 0) continue;
  const style = getComputedStyle(field);
  const probe = document.createElement('span');
  probe.textContent = 'Ág' + field.value;
  probe.style.font = style.font;
  probe.style.fontSize = `${parseFloat(style.fontSize) / base}em`;
  probe.style.lineHeight = style.lineHeight === 'normal' ? 'normal'
    : String(parseFloat(style.lineHeight) / parseFloat(style.fontSize));
  probe.style.position = 'absolute';
  probe.style.whiteSpace = 'pre';
  document.body.appendChild(probe);
  const line = probe.getBoundingClientRect();
  probe.remove();
  const inner = field.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
  if (line.height > inner + 1) problems.push(`${field.id}: a line is ${line.height.toFixed(1)} high in ${inner.toFixed(1)}`);
  if (field.scrollWidth > field.clientWidth + 1) problems.push(`${field.id}: its text is cut off`);
}
return problems;
"""


# What stands beyond the page's sides, where no scrolling reaches: the box
# (fixed, so beyond the bottom too) and the window's controls.
OFF_THE_PAGE = r"""
const width = document.documentElement.clientWidth, height = innerHeight;
const problems = [];
const box = document.querySelector('[role=alertdialog]');
for (const e of [box, ...document.querySelectorAll('#Form1 :is(input, button, label, legend, .alakzat-label)')]) {
  if (!e || e.getClientRects().length === 0) continue;
  const r = e.getBoundingClientRect();
  const fixed = e === box;
  if (r.left < -0.5 || r.right > width + 0.5 || (fixed && (r.top < -0.5 || r.bottom > height + 0.5)))
    problems.push(`${e.id || e.className} stands at ${r.left.toFixed(1)}..${r.right.toFixed(1)} on a page ${width} wide`);
}
return problems;
"""


def scale_of(font_sizes):
    return max(font_sizes.get("default", 16) / 16, font_sizes.get("minimum", 0) / FONT, font_sizes.get("zoom", 1))


# Each engine's settings for a text size: Chromium's prefs (browser_run),
# Firefox's prefs and text zoom and WebKitGTK's settings (engines.py).
def firefox(site, font_sizes):
    settings = {"font.size.variable.x-western": font_sizes["default"]} if "default" in font_sizes else {}
    return FirefoxSession(site, "hu-HU", settings, text_zoom=font_sizes.get("zoom"))


def webkit_settings(font_sizes):
    settings = {}
    if "zoom" in font_sizes:
        settings.update({"zoom-text-only": True, "zoom-level": font_sizes["zoom"]})
    if "default" in font_sizes:
        settings["default-font-size"] = font_sizes["default"]
    return settings


ENGINES = {
    "chromium": [lambda site, f: BrowserSession(site, lang="hu-HU", font_sizes=f),
                 [{"default": 24}, {"minimum": 24}, {"minimum": 32}]],
    "firefox": [firefox,
                [{"zoom": 1.5}, {"zoom": 2}, {"default": 24}]],
    "webkit": [lambda site, f: WebKitSession(site, "hu-HU", webkit_settings(f)),
               [{"zoom": 1.5}, {"zoom": 2}, {"default": 24}]],
}


class EnginePage:
    """A program's page in Firefox or WebKit, with a viewport of the size
    asked for; what the checks here use of small_screens' Page."""

    touch = False
    check_column = Page.check_column

    def __init__(self, browser, program, width, height):
        self.browser, self.program, self.driver = browser, program, browser.driver
        if browser.engine == "firefox":
            self.driver.bidi("browsingContext.setViewport", context=self.driver.context,
                             viewport={"width": width, "height": height})
        else:
            self.driver.set_window_size(width, height)
        browser.open(f"{program}.html")
        self.name = f"{program} in {browser.engine} at {width}x{height}"
        check(wait_until(lambda: self.js(
            "const f = document.getElementById('Form1');"
            "return !!f && !f.hidden && document.documentElement.hasAttribute('data-alakzat-ready');")),
            f"{self.name}: no window")
        inner = self.js("return [innerWidth, innerHeight];")
        check(inner == [width, height], f"{self.name}: the page is {inner[0]}x{inner[1]}")

    def js(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)


def check_window(page, font_sizes, width):
    """The window grown by the text's scale, or one column where that does not fit."""
    m = page.js(MEASURE)
    scale = scale_of(font_sizes)
    rect = page.js("const r = document.getElementById('Form1').getBoundingClientRect(); return [r.width, r.height];")
    fits = (WINDOW[0] + 16) * scale <= width and not page.touch
    if fits:
        check(not m["reflowed"] and abs(rect[0] - WINDOW[0] * scale) <= 1 and abs(rect[1] - WINDOW[1] * scale) <= 1,
              f"{page.name}: the window is {rect[0]:.1f}x{rect[1]:.1f}, not {scale:.3f} times {WINDOW}")
    else:
        page.check_column(m)
    check(m["scrollWidth"] <= m["width"], f"{page.name}: the page scrolls sideways ({m['scrollWidth']} > {m['width']})")


def check_texts(page, when):
    problems = page.js(CUT_OR_COVERED_WORDS) + page.js(FIELDS_TOO_SMALL) + page.js(OFF_THE_PAGE)
    check(not problems, f"{page.name}, {when}: {problems}")
    if not page.touch and page.program == "alakzat-poli" and page.browser.engine == "chromium":
        run_checkers(page.browser, f"{page.name}, {when}")


def session(browser, program, font_sizes, width, height, touch, screenshots):
    if browser.engine == "chromium":
        page = Page(browser, program, width, height, touch)
    else:
        page = EnginePage(browser, program, width, height)
    page.name += f" with fonts {font_sizes}"
    check_window(page, font_sizes, width)
    check_texts(page, "at start")
    shot = (lambda when: browser.driver.save_screenshot(os.path.join(
        screenshots, f"{program}-{browser.engine}-{'-'.join(f'{k}{v}' for k, v in font_sizes.items())}-{width}-{when}.png"))) \
        if screenshots else (lambda when: None)
    shot("start")
    page.js("const b = document.getElementById('ComboBox1'); b.focus();"
            "b.dispatchEvent(new KeyboardEvent('keydown', {key: 'ArrowDown', altKey: true, bubbles: true}));")
    check(page.js("return document.getElementById('ComboBox1').getAttribute('aria-expanded');") == "true",
          f"{page.name}: the list did not open")
    check_texts(page, "with a list open")
    shot("list")
    page.js("document.getElementById('ComboBox1').dispatchEvent("
            "new KeyboardEvent('keydown', {key: 'Escape', bubbles: true}));"
            "document.getElementById('Edit1').value = '3'; document.getElementById('Edit2').value = '4';"
            "document.getElementById('Button1').click(); document.getElementById('Button2').click();")
    listed = lambda: page.js("return document.getElementById('Label5').textContent;")  # noqa: E731
    check(wait_until(lambda: "TSquare" in listed()), f"{page.name}: the listing wrote {listed()!r}")
    check_texts(page, "after a listing")
    shot("listed")
    page.js("document.getElementById('Edit1').value = 'q'; document.getElementById('Button1').click();")
    check(wait_until(lambda: page.js("return !!document.querySelector('[role=alertdialog]');")),
          f"{page.name}: no box for a bad length")
    check_texts(page, "with a message box open")
    shot("box")
    page.js("document.querySelector('[role=alertdialog] button').click();")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--engines", default=",".join(ENGINES))
    parser.add_argument("--screenshots")
    args = parser.parse_args()
    for engine in args.engines.split(","):
        start, all_sizes = ENGINES[engine]
        for font_sizes in all_sizes:
            with start(args.site, font_sizes) as browser:
                for program in ("alakzat-poli", "alakzat-tipus"):
                    for width, height, touch in ((1280, 900, False), (360, 740, True)):
                        session(browser, program, font_sizes, width, height, touch, args.screenshots)
                for problem in browser.problems():
                    check(False, f"{engine} with fonts {font_sizes}: {problem}")
    return outcome("text size")


if __name__ == "__main__":
    sys.exit(main())

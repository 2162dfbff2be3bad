#!/usr/bin/python3
"""Reads a program's window through AT-SPI as a screen reader does, while a
user works it by keyboard alone. Starts its own display server, D-Bus session
and accessibility bus, so that it needs no display and runs beside others.
The display server is an X server (Xvfb), or with --wayland a headless
Weston compositor and no X server at all, given a keyboard by the Weston
module named there; --screenshot saves Weston's picture of the screen at the
end.

Usage: screen_reader.py [--wayland MODULE [--screenshot PNG]] <program>
"""
import argparse
import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from private_session import check, display_number, failures, run_inside, without_desktop  # noqa: E402

SECONDS = 90  # for the whole session; it takes a few


def isolated(arguments):
    """Runs the session in a D-Bus session of its own. The accessibility
    bus puts its socket under XDG_RUNTIME_DIR, or else in the home folder
    where parallel sessions would share it."""
    with tempfile.TemporaryDirectory(prefix="screen-reader-") as runtime:
        os.chmod(runtime, 0o700)
        env = dict(without_desktop(os.environ), XDG_RUNTIME_DIR=runtime)
        return run_inside(__file__, arguments, env, SECONDS + 15)


if __name__ == "__main__" and sys.argv[1:2] != ["--inside"]:
    sys.exit(isolated(sys.argv[1:]))

import pyatspi  # noqa: E402  (only inside the session: it connects at once)
from gi.repository import GLib  # noqa: E402

parser = argparse.ArgumentParser()
parser.add_argument("--inside", action="store_true")
parser.add_argument("--wayland", metavar="MODULE")
parser.add_argument("--screenshot", metavar="PNG")
parser.add_argument("program")
ARGUMENTS = parser.parse_args()
PROGRAM = ARGUMENTS.program
NAME = os.path.basename(PROGRAM)


def pump(seconds=0.0):
    """Lets AT-SPI events in for a while."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def wait_for(condition, seconds=10.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump()
        try:
            value = condition()
        except Exception:  # the tree changes under us while the window updates
            value = None
        if value:
            return value
        time.sleep(0.05)
    return None


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def descendants(node):
    for child in children(node):
        yield child
        yield from descendants(child)


def states(node):
    return set(node.getState().getStates())


def related(node, kind=None):
    """The nodes that node has a relation to (of that kind)."""
    return {r.getTarget(i) for r in node.getRelationSet() if kind is None or r.getRelationType() == kind
            for i in range(r.getNTargets())}


def listen(handler, *event_types):
    """Calls handler(event) for each event of these types; an event whose
    source is already gone is dropped."""
    def safely(event):
        try:
            handler(event)
        except GLib.GError:
            pass
    pyatspi.Registry.registerEventListener(safely, *event_types)


class XServer:
    """Xvfb; keys go in through XTest (xdotool)."""

    def __init__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=[write])
        os.close(write)
        number = display_number(read)
        if not number:
            self.server.kill()
            sys.exit("Xvfb did not start")
        self.environment = {"DISPLAY": ":" + number, "QT_QPA_PLATFORM": "xcb"}

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], env=dict(os.environ, **self.environment), check=True)

    def key(self, *keys):
        self.xdotool("key", "--delay", "40", *keys)

    def press(self, key):
        self.xdotool("keydown", key)

    def release(self, key):
        self.xdotool("keyup", key)

    def type(self, text):
        self.xdotool("type", "--delay", "40", text)

    def stop(self):
        self.server.kill()
        self.server.wait()


class Weston:
    """A headless Weston with no X server (no Xwayland). Its keyboard is the
    module given, which presses and releases the Linux key codes written to
    a FIFO. Qt is left to choose its platform, as in a Wayland session."""
    CODES = {"Escape": 1, "Tab": 15, "Return": 28, "shift": 42, "space": 57, "Up": 103, "Down": 108,
             "Menu": 127, **{str(d): 2 + (d - 1) % 10 for d in range(10)}}

    def __init__(self, module):
        runtime = os.environ["XDG_RUNTIME_DIR"]
        fifo = os.path.join(runtime, "keyboard")
        os.mkfifo(fifo)
        self.log_path = os.path.join(runtime, "weston.log")
        # --debug lets weston-screenshooter take its picture; pixman draws it.
        self.server = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--width=1024", "--height=768",
             "--no-config", "--idle-time=0", "--debug", "--socket=wayland-test", "--modules=" + module],
            env=dict(os.environ, ALAKZAT_KEYBOARD_FIFO=fifo),
            stdout=open(self.log_path, "w"), stderr=subprocess.STDOUT)
        socket = os.path.join(runtime, "wayland-test")
        end = time.monotonic() + 15
        while not os.path.exists(socket) and self.server.poll() is None and time.monotonic() < end:
            time.sleep(0.02)
        if not os.path.exists(socket):
            self.stop()
            sys.exit("Weston did not start:\n" + open(self.log_path).read())
        self.keyboard = open(fifo, "w")
        self.environment = {"WAYLAND_DISPLAY": "wayland-test"}
        os.environ.pop("QT_QPA_PLATFORM", None)

    def press(self, key):
        self.keyboard.write(f"press {self.CODES[key]}\n")
        self.keyboard.flush()

    def release(self, key):
        self.keyboard.write(f"release {self.CODES[key]}\n")
        self.keyboard.flush()

    def chord(self, keys):
        """Presses the keys in order, holds them a moment, releases them."""
        for k in keys:
            self.press(k)
        time.sleep(0.04)
        for k in reversed(keys):
            self.release(k)
        time.sleep(0.04)

    def key(self, *keys):
        for k in keys:
            self.chord(k.split("+"))

    def type(self, text):
        for c in text:
            self.chord([c])

    def screenshot(self, path):
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run(["weston-screenshooter"], cwd=folder, timeout=20, check=True,
                           env=dict(os.environ, WAYLAND_DISPLAY="wayland-test"))
            shutil.move(glob.glob(os.path.join(folder, "*.png"))[0], path)

    def stop(self):
        self.server.terminate()
        try:
            self.server.wait(10)
        except subprocess.TimeoutExpired:
            self.server.kill()
            self.server.wait()


screen = None  # the display server of the session: an XServer or a Weston


def key(*keys):
    screen.key(*keys)
    pump(0.2)


def give_up(signum, frame):
    raise SystemExit(f"gave up after {SECONDS} s (signal {signum})")


def main():
    signal.signal(signal.SIGALRM, give_up)
    signal.signal(signal.SIGTERM, give_up)
    signal.alarm(SECONDS)
    global screen
    screen = Weston(ARGUMENTS.wayland) if ARGUMENTS.wayland else XServer()
    environment = dict(os.environ, **screen.environment, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       LANG="C", LC_ALL="C", LANGUAGE="")
    program = subprocess.Popen([PROGRAM], env=environment)
    try:
        session(program)
        if ARGUMENTS.screenshot:
            screen.screenshot(ARGUMENTS.screenshot)
            print(f"      screenshot {ARGUMENTS.screenshot}", flush=True)
    finally:
        program.kill()
        program.wait()
        screen.stop()
    if failures:
        sys.exit(f"{len(failures)} check(s) failed")


def session(program):
    desktop = pyatspi.Registry.getDesktop(0)
    app = wait_for(lambda: next((a for a in children(desktop) if a.name == NAME), None), 20)
    if not check(app is not None, f"{NAME} is on the accessibility bus"):
        return
    form = wait_for(lambda: next((w for w in children(app) if w.name == "Form1"), None))
    if not check(form is not None, "its window Form1 is there"):
        return
    check(form.getRole() == pyatspi.ROLE_FRAME, f"it is read as a window: {form.getRoleName()}")

    renamed = []  # (role, name) of each name change the bus reports
    listen(lambda event: renamed.append((event.source.getRoleName(), event.source.name)),
           "object:property-change:accessible-name")

    nodes = list(descendants(form))
    combos = [n for n in nodes if n.getRole() == pyatspi.ROLE_COMBO_BOX]
    fields = [n for n in children(form) if n.getRole() == pyatspi.ROLE_TEXT]
    buttons = [n for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    group = next(n for n in children(form) if n.getRole() == pyatspi.ROLE_PANEL)
    # The result label is a notification: what Orca reads when it shows up.
    label5 = next(n for n in children(group) if n.getRole() == pyatspi.ROLE_NOTIFICATION)
    kind, edit1, edit2 = combos[0], fields[0], fields[1]

    check([c.name for c in combos] == ["Alakzat fajtája", "Index:", "Index:"],
          f"combo boxes are named: {[c.name for c in combos]}")
    check([f.name for f in fields] == ["Az a oldal hossza:", "A b oldal hossza:"],
          f"length fields are named by their labels: {[f.name for f in fields]}")
    check([b.name for b in buttons] == ["Új felvétele", "Listázás"],
          f"buttons are named by their captions: {[b.name for b in buttons]}")
    check(pyatspi.STATE_FOCUSED in states(kind), "the kind selector has the focus at start")
    # Orca reads nothing around a focused combo box: the listing slot
    # selector is described by its group's title, where Qt has the relation.
    if tuple(int(n) for n in app.get_toolkit_version().split(".")[:2]) >= (6, 8):
        check(related(combos[2], pyatspi.RELATION_DESCRIBED_BY) == {group},
              f"the listing slot selector is described by {group.name!r}")

    # Circle by keyboard: the field is renamed, and the reader is told.
    key("Up")
    check(wait_for(lambda: edit1.name == "Sugár :"), f"picking Kör renames Edit1: {edit1.name!r}")
    check(wait_for(lambda: ("text", "Sugár :") in renamed), "the bus reports Edit1's new name")
    check(wait_for(lambda: pyatspi.STATE_SHOWING not in states(edit2)), "Edit2 is hidden for a circle")

    # Recording with an empty field: the message box is read with its text.
    key("Tab", "Tab", "Return")
    box = wait_for(lambda: next((w for w in children(app) if w.name != "Form1"), None))
    if check(box is not None, "a message box opens"):
        texts = [n.name for n in descendants(box) if n.getRole() == pyatspi.ROLE_LABEL]
        expected = ("Töltsön ki minden mezőt, egész számokkal!" if NAME == "alakzat-poli"
                    else "'' is not a valid integer value.")
        check(expected in texts, f"the box reads {texts}")
        check(box.getRole() == pyatspi.ROLE_ALERT, f"it is read as an alert: {box.getRoleName()}")
        check(box.name == NAME, f"its caption is the program's name: {box.name!r}")
        ok = [n for n in descendants(box) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        check([b.name for b in ok] == ["OK"], f"its button: {[b.name for b in ok]}")
        # Read with the button's focus, which comes after the echo of the
        # key that opened the box; not read apart as the box shows up too,
        # as readers read a box's labels that relate to nothing.
        text = next((n for n in descendants(box) if n.name == expected), None)
        check(ok and ok[0].description == expected and text and related(text) == {ok[0]},
              f"its text describes the button: {[b.description for b in ok]}, "
              f"its label relates to {text and [n.name for n in related(text)]}")
        key("Return")
        check(wait_for(lambda: all(w.name == "Form1" for w in children(app))), "Enter closes it")
    check(wait_for(lambda: pyatspi.STATE_FOCUSED in states(buttons[0])),
          "the focus is back on Új felvétele")

    # The text field's menu speaks Hungarian whatever the user's language.
    # Qt keeps popups out of the application's children; a reader learns of
    # the menu from its showing up.
    shown = []
    listen(lambda event: shown.append(event.source) if event.source.getRole() == pyatspi.ROLE_POPUP_MENU else None,
           "object:state-changed:showing")
    # The Menu key is held until the menu shows, as a person holds a key:
    # on Wayland a menu asks for its place with the latest key event, which
    # must be the press that opened it.
    key("shift+Tab")
    screen.press("Menu")
    menu = wait_for(lambda: shown and shown[0])
    screen.release("Menu")
    if check(menu is not None, "the text field's menu opens"):
        items = [n.name.split("\t")[0] for n in children(menu) if n.getRole() == pyatspi.ROLE_MENU_ITEM]
        check(items == ["Visszavonás", "Újra", "Kivágás", "Másolás", "Beillesztés", "Törlés",
                        "Összes kijelölése"], f"its items: {items}")
        key("Escape")
        check(wait_for(lambda: pyatspi.STATE_SHOWING not in states(menu)), "Escape closes it")

    # Record and list by keyboard; the result is the label's name, and the
    # label shows up anew (tests/accessibility/orca_session.py hears it).
    announced = []
    listen(lambda event: announced.append(event.source.name) if event.source.getRole() == pyatspi.ROLE_NOTIFICATION else None,
           "object:state-changed:showing")
    screen.type("5")
    key("Tab", "Return", "Tab", "Tab", "Tab", "space")
    sentence = "A kiválasztott elem típusa TCircle. Kerülete: 31.4159265358979"
    check(wait_for(lambda: label5.name.startswith(sentence)), f"the result reads {label5.name!r}")
    check(wait_for(lambda: any(r == "notification" and n.startswith(sentence) for r, n in renamed)),
          "the bus reports the result as a change of the label's name")
    check(wait_for(lambda: [n for n in announced if n.startswith(sentence)]),
          f"and as its showing up: {announced}")
    check(program.poll() is None, "the program still runs")


main()

#!/usr/bin/python3
"""Reads a program's window through AT-SPI as a screen reader does, while a
user works it by keyboard alone. Starts its own X server, D-Bus session and
accessibility bus, so that it needs no display and runs beside others.

Usage: screen_reader.py <program>
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

SECONDS = 90  # for the whole session; it takes a few


def isolated(program):
    """Runs the session in a D-Bus session of its own. The accessibility
    bus puts its socket under XDG_RUNTIME_DIR, or else in the home folder
    where parallel sessions would share it."""
    with tempfile.TemporaryDirectory(prefix="screen-reader-") as runtime:
        os.chmod(runtime, 0o700)
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        # Nothing of the user's desktop: its display and buses would lead the
        # reader to its own accessibility bus.
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS"):
            env.pop(name, None)
        session = subprocess.Popen(
            ["dbus-run-session", "--", sys.executable, __file__, "--inside", program],
            env=env, start_new_session=True)
        try:
            status = session.wait(SECONDS + 15)
        except subprocess.TimeoutExpired:
            print("FAIL  the session did not end in time", flush=True)
            status = 1
        # Whatever the session left behind goes with its process group.
        try:
            os.killpg(session.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        session.wait()
        return status


if __name__ == "__main__" and sys.argv[1] != "--inside":
    sys.exit(isolated(sys.argv[1]))

import pyatspi  # noqa: E402  (only inside the session: it connects at once)
from gi.repository import GLib  # noqa: E402

PROGRAM = sys.argv[2]
NAME = os.path.basename(PROGRAM)
failures = []


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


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


def listen(handler, *event_types):
    """Calls handler(event) for each event of these types; an event whose
    source is already gone is dropped."""
    def safely(event):
        try:
            handler(event)
        except GLib.GError:
            pass
    pyatspi.Registry.registerEventListener(safely, *event_types)


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "40", *keys], check=True)
    pump(0.2)


def start_x_server():
    read, write = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
        pass_fds=[write])
    os.close(write)
    number = b""
    end = time.monotonic() + 15
    while not number.endswith(b"\n") and time.monotonic() < end:
        chunk = os.read(read, 16)
        if not chunk:
            break
        number += chunk
    os.close(read)
    if not number.strip():
        server.kill()
        sys.exit("Xvfb did not start")
    return server, ":" + number.decode().strip()


def give_up(signum, frame):
    raise SystemExit(f"gave up after {SECONDS} s (signal {signum})")


def main():
    signal.signal(signal.SIGALRM, give_up)
    signal.signal(signal.SIGTERM, give_up)
    signal.alarm(SECONDS)
    server, display = start_x_server()
    os.environ["DISPLAY"] = display
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                       LANG="C", LC_ALL="C", LANGUAGE="")
    program = subprocess.Popen([PROGRAM], env=environment)
    try:
        session(program)
    finally:
        program.kill()
        program.wait()
        server.kill()
        server.wait()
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
    label5 = [n for n in children(group) if n.getRole() == pyatspi.ROLE_LABEL][1]
    kind, edit1, edit2 = combos[0], fields[0], fields[1]

    check([c.name for c in combos] == ["Alakzat fajtája", "Index:", "Index:"],
          f"combo boxes are named: {[c.name for c in combos]}")
    check([f.name for f in fields] == ["Az a oldal hossza:", "A b oldal hossza:"],
          f"length fields are named by their labels: {[f.name for f in fields]}")
    check([b.name for b in buttons] == ["Új felvétele", "Listázás"],
          f"buttons are named by their captions: {[b.name for b in buttons]}")
    check(pyatspi.STATE_FOCUSED in states(kind), "the kind selector has the focus at start")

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
        ok = [n.name for n in descendants(box) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        check(ok == ["OK"], f"its button: {ok}")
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
    key("shift+Tab", "Menu")
    menu = wait_for(lambda: shown and shown[0])
    if check(menu is not None, "the text field's menu opens"):
        items = [n.name.split("\t")[0] for n in children(menu) if n.getRole() == pyatspi.ROLE_MENU_ITEM]
        check(items == ["Visszavonás", "Újra", "Kivágás", "Másolás", "Beillesztés", "Törlés",
                        "Összes kijelölése"], f"its items: {items}")
        key("Escape")
        check(wait_for(lambda: pyatspi.STATE_SHOWING not in states(menu)), "Escape closes it")

    # Record and list by keyboard; the result is the label's name.
    subprocess.run(["xdotool", "type", "--delay", "40", "5"], check=True)
    key("Tab", "Return", "Tab", "Tab", "Tab", "space")
    sentence = "A kiválasztott elem típusa TCircle. Kerülete: 31.4159265358979"
    check(wait_for(lambda: label5.name.startswith(sentence)), f"the result reads {label5.name!r}")
    check(wait_for(lambda: any(r == "label" and n.startswith(sentence) for r, n in renamed)),
          "the bus reports the result as a change of the label's name")
    check(program.poll() is None, "the program still runs")


main()

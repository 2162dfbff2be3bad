#!/usr/bin/python3
"""A program's window at the text size a GNOME user sets ("Large Text",
org.gnome.desktop.interface text-scaling-factor), as the desktop hands it
out: in dconf, read by Debian's own xdg-desktop-portal with its GTK backend,
all started here in a D-Bus session of their own.

wayland: a native window on a headless Weston, measured on Weston's picture
of the screen: at 1.5 from the start, and from 1 to 1.25 while it runs.
x11: an X server whose Xft.dpi is 144, into which GNOME turns the same 1.5
on X11, with the portal saying 1.5 too: the window is 1.5 times as large,
not 2.25.

The pictures stay in FOLDER (PROGRAM-text-size-*.png).
Usage: desktop_text_size.py wayland|x11 PROGRAM FOLDER
"""
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "accessibility"))
from private_session import check, display_number, failures, run_inside, without_desktop  # noqa: E402

SECONDS = 100
CLIENT = (447, 453)  # the window's client area in the definition's pixels
# Weston places each window at random: room for it to grow from wherever.
SCREEN = (2048, 1536)
PANEL = 32  # Weston's panel, whose clock changes on its own
KEY = "/org/gnome/desktop/interface/text-scaling-factor"


def isolated(arguments):
    with tempfile.TemporaryDirectory(prefix="text-size-") as home:
        runtime = os.path.join(home, "runtime")
        os.mkdir(runtime, 0o700)
        env = dict(without_desktop(os.environ), HOME=home, XDG_RUNTIME_DIR=runtime,
                   XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_CACHE_HOME=os.path.join(home, "cache"),
                   XDG_CURRENT_DESKTOP="GNOME", GSETTINGS_BACKEND="dconf", LANG="C.UTF-8")
        for name in ("QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI",
                     "QT_ENABLE_HIGHDPI_SCALING", "QT_AUTO_SCREEN_SCALE_FACTOR", "GDK_SCALE"):
            env.pop(name, None)
        return run_inside(__file__, arguments, env, SECONDS + 15)


def document_store():
    """Stands in for the portal's document store, which newer portals will
    not start without, and which would mount a FUSE file system: this one
    owns its name and has no documents."""
    from gi.repository import Gio, GLib
    interface = Gio.DBusNodeInfo.new_for_xml("""<node><interface name="org.freedesktop.portal.Documents">
        <method name="GetMountPoint"><arg type="ay" name="path" direction="out"/></method>
        <property name="version" type="u" access="read"/></interface></node>""").interfaces[0]

    def call(connection, sender, path, name, method, parameters, invocation):
        if method == "GetMountPoint":
            invocation.return_value(GLib.Variant("(ay)", (b"/nonexistent\0",)))
        else:
            invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)

    def acquired(connection, name):
        connection.register_object("/org/freedesktop/portal/documents", interface, call,
                                   lambda *a: GLib.Variant("u", 4), None)

    Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.portal.Documents", Gio.BusNameOwnerFlags.NONE,
                     acquired, None, None)
    GLib.MainLoop().run()


if __name__ == "__main__" and sys.argv[1:2] == ["--document-store"]:
    sys.exit(document_store())
if __name__ == "__main__" and sys.argv[1:2] != ["--inside"]:
    sys.exit(isolated(sys.argv[1:]))

KIND, PROGRAM, FOLDER = sys.argv[2:5]
NAME = os.path.basename(PROGRAM)
RUNTIME = os.environ["XDG_RUNTIME_DIR"]
started = []


def start(command, log, pass_fds=(), **env):
    process = subprocess.Popen(command, env=dict(os.environ, **env), stdin=subprocess.DEVNULL, pass_fds=pass_fds,
                               stdout=open(os.path.join(RUNTIME, log), "w"), stderr=subprocess.STDOUT)
    started.append(process)
    return process


def stop(process):
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def wait_until(condition, seconds, what):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    sys.exit(f"FAIL  {what} within {seconds} s")


def text_size(factor):
    subprocess.run(["dconf", "write", KEY, repr(factor)], check=True)


def start_portal():
    """The GTK backend before the portal: the portal looks for its backends
    once, as it starts. D-Bus would otherwise start them, from a bus that
    knows neither the display nor the desktop."""
    subprocess.run(["dbus-update-activation-environment", "WAYLAND_DISPLAY", "DISPLAY", "XDG_CURRENT_DESKTOP",
                    "GSETTINGS_BACKEND", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"], check=True)
    for command, name in (([sys.executable, __file__, "--document-store"], "org.freedesktop.portal.Documents"),
                          (["/usr/libexec/xdg-desktop-portal-gtk"], "org.freedesktop.impl.portal.desktop.gtk"),
                          (["/usr/libexec/xdg-desktop-portal"], "org.freedesktop.portal.Desktop")):
        start(command, os.path.basename(command[-1]) + ".log")
        subprocess.run(["gdbus", "wait", "--session", "--timeout", "15", name], check=True)
    answer = subprocess.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.portal.Desktop",
                             "--object-path", "/org/freedesktop/portal/desktop", "--method",
                             "org.freedesktop.portal.Settings.Read", "org.gnome.desktop.interface",
                             "text-scaling-factor"], capture_output=True, text=True)
    print(f"      the portal reads text-scaling-factor as {answer.stdout.strip() or answer.stderr.strip()}")
    return answer.stdout


def pixels(png):
    """The picture's rows of RGB bytes."""
    data = subprocess.run(["convert", png, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    width = int(subprocess.run(["identify", "-format", "%w", png], capture_output=True, check=True,
                               text=True).stdout)
    return [data[y:y + 3 * width] for y in range(0, len(data), 3 * width)]


def outline(png, empty):
    """Where the picture differs from the empty desktop: the window, frame
    and all, as (width, height), below the panel; and whether it reaches
    the screen's edge, where the screen cuts it."""
    rows, background = pixels(png), pixels(empty)
    top = bottom = left = right = None
    for y in range(PANEL, min(len(rows), len(background))):
        if rows[y] == background[y]:
            continue
        a, b = rows[y], background[y]
        first = next(i for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3]) // 3
        last = next(i for i in range(len(a) - 3, -1, -3) if a[i:i + 3] != b[i:i + 3]) // 3
        top = y if top is None else top
        bottom = y
        left = first if left is None else min(left, first)
        right = last if right is None else max(right, last)
    if top is None:
        return None, False
    return (right - left + 1, bottom - top + 1), right >= len(rows[0]) // 3 - 1 or bottom >= len(rows) - 1


class Weston:
    def __init__(self):
        self.server = start(["weston", "--backend=headless-backend.so", "--use-pixman",
                             f"--width={SCREEN[0]}", f"--height={SCREEN[1]}", "--no-config", "--idle-time=0",
                             "--debug", "--socket=wayland-text-size"], "weston.log")
        wait_until(lambda: os.path.exists(os.path.join(RUNTIME, "wayland-text-size")), 15, "Weston started")
        os.environ["WAYLAND_DISPLAY"] = "wayland-text-size"

    def desktop(self):
        """The empty desktop, once it is drawn: two pictures that agree."""
        last = None
        for _ in range(50):
            shot = self.screenshot()
            rows = pixels(shot)[PANEL:]
            if rows == last:
                return shot
            last = rows
            time.sleep(0.2)
        sys.exit("FAIL  Weston drew no steady desktop")

    def screenshot(self):
        folder = tempfile.mkdtemp(dir=RUNTIME)
        subprocess.run(["weston-screenshooter"], cwd=folder, timeout=20, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return os.path.join(folder, os.listdir(folder)[0])


def keep(png, label):
    os.makedirs(FOLDER, exist_ok=True)
    path = os.path.join(FOLDER, f"{NAME}-text-size-{label}.png")
    os.replace(png, path)
    return path


def settled(weston, empty, previous=None, want=None, seconds=20):
    """The window's outline once two pictures in a row agree, differ from
    PREVIOUS and, given WANT, come within two pixels of it, or it reaches
    the screen's edge: drawn, and done growing. Else the last one seen.
    Returns the outline, whether the screen cuts it, and the picture."""
    last = None
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        shot = weston.screenshot()
        size, cut = outline(shot, empty)
        if size and size == last and size != previous and (want is None or near(size, want) or cut):
            return size, cut, shot
        last = size
        time.sleep(0.3)
    return last, False, shot


def near(size, want):
    return size is not None and all(abs(s - w) <= 2 for s, w in zip(size, want))


def scaled(factor, frame):
    return tuple(round(c * factor) + f for c, f in zip(CLIENT, frame))


def on_wayland():
    weston = Weston()
    text_size(1.0)
    start_portal()
    empty = weston.desktop()

    # At 1, then 1.25 while it runs; again where the screen's edge cut it.
    grown = shot = None
    cut, frame, want = True, (0, 0), (0, 0)
    for attempt in range(4):
        text_size(1.0)
        program = start([PROGRAM], f"program-changed-{attempt}.log", QT_QPA_PLATFORM="wayland")
        at_one, cut, shot = settled(weston, empty)
        if cut:
            stop(program)
            continue
        keep(shot, "1")
        if not check(at_one is not None, f"the window is drawn at 1 ({at_one})"):
            return
        # The frame (Qt draws it on Wayland) is what the window has beyond its client area.
        frame = (at_one[0] - CLIENT[0], at_one[1] - CLIENT[1])
        check(0 <= frame[0] < 40 and 0 <= frame[1] < 80,
              f"at 1 the window is its definition's size and a frame {frame}")
        text_size(1.25)
        want = scaled(1.25, frame)
        grown, cut, shot = settled(weston, empty, previous=at_one, want=want)
        check(program.poll() is None, "the program still runs after the change")
        stop(program)
        if not cut:
            break
        print(f"      the grown window reaches the screen's edge ({grown}): once more, placed elsewhere")
    if shot:
        keep(shot, "1.25-while-running")
    check(not cut, "the window grew where the screen shows it whole")
    check(near(grown, want), f"after a change to 1.25 while it runs the window is {grown}, its client area 1.25 times: {want}")

    # At 1.5 from the start: placed whole, as it opens at that size.
    text_size(1.5)
    program = start([PROGRAM], "program-at-start.log", QT_QPA_PLATFORM="wayland")
    want = scaled(1.5, frame)
    at_start, cut, shot = settled(weston, empty, want=want)
    keep(shot, "1.5-at-start")
    check(near(at_start, want), f"at 1.5 from the start the window is {at_start}, its client area 1.5 times: {want}")
    stop(program)


def on_x11():
    read, write = os.pipe()
    # -noreset: xrdb's resources live on the root window, cleared when the last client goes.
    start(["Xvfb", "-displayfd", str(write), "-noreset", "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
           "-nolisten", "tcp"], "xvfb.log", pass_fds=(write,))
    os.close(write)
    number = display_number(read)
    if not number:
        sys.exit("FAIL  Xvfb did not start")
    os.environ["DISPLAY"] = ":" + number
    subprocess.run(["xrdb", "-nocpp", "-merge"], input=b"Xft.dpi: 144\n", check=True)
    text_size(1.5)
    check("1.5" in start_portal(), "the portal says 1.5")

    program = start([PROGRAM], "program.log", QT_QPA_PLATFORM="xcb")
    def window():
        found = subprocess.run(["xwininfo", "-name", "Form1"], capture_output=True, text=True)
        if found.returncode:
            return None
        fields = dict(line.strip().split(": ", 1) for line in found.stdout.splitlines() if ": " in line)
        return int(fields["Width"]), int(fields["Height"])
    size = wait_until(window, 20, "the window on the X server")
    time.sleep(1)  # the portal's answer has come by now, had it grown the window
    size = window()
    shot = os.path.join(RUNTIME, "x11.png")
    subprocess.run(["import", "-window", "root", shot], check=True)
    keep(shot, "x11-xft-dpi-144-and-1.5")
    check(program.poll() is None, "the program runs")
    stop(program)
    want = scaled(1.5, (0, 0))
    check(near(size, want), f"at Xft.dpi 144 and 1.5 in the portal the window is {size}, 1.5 times its definition: {want}")


try:
    on_wayland() if KIND == "wayland" else on_x11()
finally:
    for process in reversed(started):
        if process.poll() is None:
            stop(process)
log = "".join(open(os.path.join(RUNTIME, name)).read() for name in sorted(os.listdir(RUNTIME))
              if name.startswith("program"))
check("Sanitizer" not in log and "runtime error:" not in log, "no sanitizer report")
if failures:
    print("      the program's output:\n" + log)
    sys.exit(f"{len(failures)} check(s) failed")

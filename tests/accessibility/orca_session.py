#!/usr/bin/python3
"""What a blind user hears: GNOME's screen reader Orca reads a program on a
virtual X server while the user works it by keyboard alone, and every
utterance is taken from speech-dispatcher, through its generic output
module, as it would go to the synthesizer. Orca and the program run in
Hungarian, as a Hungarian student's desktop would. Everything runs in a
D-Bus session, an accessibility bus and a home folder of its own.

With --site, the program is the page of that name in the browser build's
site folder, served on the loopback address and shown by Chromium with its
accessibility on, as it is for a screen reader's user.

Usage: orca_session.py [--site FOLDER] <program>
"""
import functools
import http.server
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from private_session import check, display_number, failures, run_inside, without_desktop  # noqa: E402

SECONDS = 100  # for the whole session; it takes about 30
LOCALE = "hu_HU.UTF-8"

PROGRAM = sys.argv[-1]
NAME = os.path.basename(PROGRAM)
SITE = sys.argv[sys.argv.index("--site") + 1] if "--site" in sys.argv else None


def own_processes():
    """A process namespace of the session's own, where the system lets one
    be made: Orca refuses to start beside another Orca of the same user
    that it can see, the user's own or another session's. Whatever is left
    in it goes when the session does."""
    for command in (["unshare", "--pid", "--fork", "--mount-proc"],
                    ["unshare", "--user", "--map-root-user", "--pid", "--fork", "--mount-proc"]):
        try:
            if subprocess.run([*command, "true"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
                return command
        except FileNotFoundError:
            break
    return None


def isolated(namespace):
    with tempfile.TemporaryDirectory(prefix="orca-session-") as home:
        os.chmod(home, 0o700)
        env = without_desktop(os.environ)
        env.update(HOME=home, XDG_RUNTIME_DIR=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"),
                   LANG=LOCALE, LC_ALL=LOCALE, LANGUAGE="hu")
        return run_inside(__file__, sys.argv[1:], env, SECONDS + 15, namespace or [])


def speech_dispatcher(home):
    """A speech-dispatcher whose one voice writes each utterance as a line
    of a file, and plays nothing."""
    config = os.path.join(home, "config", "speech-dispatcher")
    os.makedirs(os.path.join(config, "modules"))
    heard = os.path.join(home, "heard.txt")
    open(heard, "w").close()
    with open(os.path.join(config, "speechd.conf"), "w") as f:
        f.write('AddModule "capture" "sd_generic" "capture.conf"\n'
                'DefaultModule capture\n'
                'DefaultLanguage "hu"\n'
                # The module opens a sound device all the same: ALSA's null one.
                'AudioOutputMethod "alsa"\n'
                'AudioALSADevice "null"\n')
    with open(os.path.join(config, "modules", "capture.conf"), "w") as f:
        # The module puts the text for $DATA, its quotes escaped for the shell.
        f.write(f'GenericExecuteSynth "printf \'%s\\\\n\' \\\'$DATA\\\' >> {heard}"\n'
                'GenericDefaultCharset "utf-8"\n'
                'GenericLanguage "hu" "hu" "utf-8"\n'
                'GenericLanguage "en" "en" "utf-8"\n'
                'AddVoice "hu" "MALE1" "x"\n'
                'AddVoice "en" "MALE1" "x"\n')
    server = subprocess.Popen(["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", config],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # Orca would otherwise start a speech-dispatcher of the system's own.
    socket = os.path.join(os.environ["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
    end = time.monotonic() + 15
    while not os.path.exists(socket) and server.poll() is None and time.monotonic() < end:
        time.sleep(0.05)
    if not os.path.exists(socket):
        sys.exit("speech-dispatcher did not start")
    return server, heard


class Listener:
    """What has been spoken since the last mark, as one line of text."""

    def __init__(self, path):
        self.path = path
        self.start = 0

    def all(self):
        with open(self.path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def since_mark(self):
        # The module speaks a sentence at a time; the pieces are rejoined.
        return " ".join(self.all()[self.start:].split())

    def mark(self):
        self.start = len(self.all())

    def hears(self, phrases, seconds=8.0):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if all(p in self.since_mark() for p in phrases):
                return True
            time.sleep(0.1)
        return False


def start_x():
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                              pass_fds=[write])
    os.close(write)
    number = display_number(read)
    if not number:
        server.kill()
        sys.exit("Xvfb did not start")
    os.environ["DISPLAY"] = ":" + number
    return server


def key(*keys):
    # A person's pace: the reader finishes each key's answer before the next.
    for k in keys:
        subprocess.run(["xdotool", "key", k], check=True)
        time.sleep(0.6)


class QuietFiles(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def open_page():
    """The program's page in Chromium, from a server of the site folder on
    a free port of the loopback address; the browser reaches nothing else."""
    # Served from a thread of this process, on a port it has bound before the
    # browser starts: nothing waits on another process's output.
    handler = functools.partial(QuietFiles, directory=SITE)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    port = server.server_address[1]
    flags = ["--force-renderer-accessibility", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--disable-features=Translate",  # its offer to translate the page would be read first
             "--test-type",  # no bar warning of the flags below, which Tab would reach
             "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1", "--proxy-server=127.0.0.1:9",
             "--user-data-dir=" + os.path.join(os.environ["HOME"], "chromium"), "--lang=hu-HU",
             "--window-position=0,0", "--window-size=1000,700"]
    # A Hungarian browser: its language is the page's.
    profile = os.path.join(os.environ["HOME"], "chromium", "Default")
    os.makedirs(profile)
    with open(os.path.join(profile, "Preferences"), "w") as f:
        f.write('{"intl": {"accept_languages": "hu-HU,hu"}, "translate": {"enabled": false}}')
    if os.geteuid() == 0:
        flags.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
    chromium = os.environ.get("CHROMIUM") or shutil.which("chromium") or "/usr/bin/chromium"
    browser = subprocess.Popen([chromium, *flags, f"--app=http://127.0.0.1:{port}/{NAME}.html"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return browser


def give_browser_the_keyboard():
    """No window manager gives the browser's window the keyboard; true once
    it has it."""
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class", "chromium"],
                           timeout=30, stdout=subprocess.PIPE, text=True)
    windows = found.stdout.split()
    for window in windows:
        subprocess.run(["xdotool", "windowfocus", "--sync", window], timeout=10, stderr=subprocess.DEVNULL)
        focus = subprocess.run(["xdotool", "getwindowfocus"], stdout=subprocess.PIPE, text=True).stdout.strip()
        if focus == window:
            return True
    return False


def step(listener, what, keys, phrases, seconds=8.0):
    """Presses the keys and checks that the phrases are spoken after them."""
    listener.mark()
    key(*keys)
    heard = listener.hears(phrases, seconds)
    return check(heard, f"{what}: {' + '.join(keys)} → {phrases}; heard {listener.since_mark()!r}")


def session(listener, program):
    if SITE:
        # In the browser Orca reads the page as it loads, and the focused
        # control only sometimes, as the window gets the keyboard; that the
        # focus starts on the kind selector shows in the first Tab.
        read = any(listener.hears(phrases, 15) for phrases in (["betöltése befejeződött"], ["Alakzat fajtája"]))
        check(read, f"the page is read: {listener.since_mark()!r}")
        if not check(give_browser_the_keyboard(), "the browser's window has the keyboard"):
            return
    else:
        check(listener.hears(["Alakzat fajtája", "kombinált szerkesztőmező", "Négyzet"], 30),
              f"the window is read at start, focus on the kind selector: {listener.since_mark()!r}")
    step(listener, "the first length field", ["Tab"], ["Az a oldal hossza:", "szerkesztőmező"])
    step(listener, "the second one", ["Tab"], ["A b oldal hossza:", "szerkesztőmező"])
    step(listener, "back to the kind selector", ["shift+Tab", "shift+Tab"], ["Alakzat fajtája"])
    step(listener, "picking Kör from the list", ["alt+Down", "Up", "Return"], ["Kör"])
    step(listener, "the radius field", ["Tab"], ["Sugár :", "szerkesztőmező"])
    step(listener, "the recording button", ["Tab"], ["Új felvétele", "gomb"])

    # An empty radius: the box is read with its text and its button.
    expected = ("Töltsön ki minden mezőt, egész számokkal!" if NAME == "alakzat-poli"
                else "'' is not a valid integer value.")
    # On the desktop the text goes with the button, read after the echo of
    # Enter (which cuts short what was read before it); once, not with the
    # box as well. (The page's box is read as its dialog and as an alert.)
    if step(listener, "recording nothing", ["Return"], [expected, "OK gomb"]) and not SITE:
        time.sleep(1)
        heard = listener.since_mark()
        check(heard.count(expected) == 1, f"the box's text is spoken once: {heard!r}")
    step(listener, "closing the box", ["Return"], ["Új felvétele", "gomb"])

    # A circle of radius 5 into slot 1, listed.
    step(listener, "the radius field again", ["shift+Tab"], ["Sugár :"])
    listener.mark()
    subprocess.run(["xdotool", "type", "--delay", "100", "5"], check=True)
    step(listener, "recording", ["Tab", "Return"], ["Új felvétele"])
    step(listener, "the slot selector", ["Tab"], ["Index:", "kombinált szerkesztőmező", "1"])
    step(listener, "the listing slot selector", ["Tab"], ["Megtekintés:", "Index:", "1"])
    step(listener, "the listing button", ["Tab"], ["Listázás", "gomb"])

    sentence = "A kiválasztott elem típusa TCircle. Kerülete: 31,4159265358979 Területe: 78,5"
    if step(listener, "listing", ["space"], [sentence]):
        time.sleep(2)  # a second reading would come by now
        heard = listener.since_mark()
        check(heard.count(sentence) == 1, f"the result is spoken once: {heard!r}")
    check(program.poll() is None, "the program still runs")


def inside():
    home = os.environ["HOME"]
    processes = [start_x()]
    speech, heard = speech_dispatcher(home)
    processes.append(speech)
    orca = None
    try:
        # Orca's defaults but for pages: it would start reading a page as
        # it loads, and its reading moves the caret away from the focus.
        prefs = os.path.join(home, "orca")
        os.makedirs(prefs, exist_ok=True)
        with open(os.path.join(prefs, "user-settings.conf"), "w") as f:
            on_load = {"sayAllOnLoad": False, "pageSummaryOnLoad": False}
            json.dump({"general": on_load, "pronunciations": {}, "keybindings": {},
                       "profiles": {"default": {"profile": ["Default", "default"], "pronunciations": {},
                                                "keybindings": {}, **on_load}}}, f)
        # No braille display.
        orca = subprocess.Popen(["/usr/bin/orca", "-d", "braille", "-d", "braille-monitor",
                                 "--user-prefs", os.path.join(home, "orca")],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        processes.append(orca)
        time.sleep(1)
        if SITE:
            browser = open_page()
            processes.append(browser)
            session(Listener(heard), browser)
        else:
            program = subprocess.Popen([PROGRAM], env=dict(os.environ, QT_QPA_PLATFORM="xcb",
                                                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
            processes.append(program)
            session(Listener(heard), program)
    finally:
        # What was heard, and whether the reader lasted, tell why a check failed.
        if orca and orca.poll() is not None:
            print(f"FAIL  Orca ended during the session, status {orca.returncode}", flush=True)
        print("      all that was spoken:\n        " + open(heard, encoding="utf-8", errors="replace").read().replace("\n", "\n        "),
              flush=True)
        for process in reversed(processes):
            process.kill()
            process.wait()
    if failures:
        sys.exit(f"{len(failures)} check(s) failed")


def give_up(signum, frame):
    raise SystemExit(f"gave up after {SECONDS} s (signal {signum})")


def another_orca():
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], stdout=subprocess.DEVNULL)
    return found.returncode == 0


if __name__ == "__main__":
    if sys.argv[1:2] != ["--inside"]:
        namespace = own_processes()
        # Without a namespace, a reader of the user's own is left alone.
        if not namespace and another_orca():
            print("skipped: another Orca of this user is running, and no process namespace could be made",
                  flush=True)
            sys.exit(77)
        sys.exit(isolated(namespace))
    signal.signal(signal.SIGALRM, give_up)
    signal.signal(signal.SIGTERM, give_up)
    signal.alarm(SECONDS)
    inside()

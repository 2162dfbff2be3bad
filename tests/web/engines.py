"""The browser engines besides Chromium that a test drives through real input:
WebKitGTK (Debian's WebKitWebDriver with its MiniBrowser, through selenium,
on a virtual display of its own) and Firefox ESR (through WebDriver BiDi,
which Firefox speaks itself: Debian has no geckodriver). Each session serves
a folder as browser_run does and gives what browser_run's BrowserSession
gives: .driver, .open(page), .origin, .problems().

Neither engine lets a driver add a script before the page's own, so the
server puts one into each page it serves (browser_run's console capture,
from the site's own origin, which the pages' policy allows); problems() reads
what it kept, and the server's own errors (a failed load).

Firefox's driver here is a small one of the project's own over the BiDi
protocol, with the few of selenium's calls the tests use (find_element,
click, send_keys, get_attribute, text, is_displayed, execute_script, title,
switch_to.active_element, save_screenshot) and page-wide keys
(send_keys_to_page); key names are selenium's Keys, which are WebDriver's.
It tells accessible names and roles through BiDi's accessibility locator.
"""

import base64
import contextlib
import json
import os
import re
import shutil
import socket
import subprocess
import tempfile
import time

import inspect

from selenium import webdriver
from selenium.webdriver.webkitgtk.options import Options as WebKitOptions
from selenium.webdriver.webkitgtk.service import Service as WebKitService
from wsproto import ConnectionType, WSConnection
from wsproto.events import AcceptConnection, CloseConnection, Ping, RejectConnection, Request, TextMessage

from browser_run import CONSOLE_CAPTURE, served

FIREFOX = "/usr/bin/firefox-esr"
WEBKIT_DRIVER = "/usr/bin/WebKitWebDriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
WEBKIT_BROWSER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "webkit_browser.py")
CAPTURE_PATH = "/__browser_run__/console.js"


def _pages_with_capture(folder):
    """Each page of the folder with the console capture as its first script."""
    pages = {CAPTURE_PATH: ("text/javascript; charset=utf-8", CONSOLE_CAPTURE.encode())}
    for name in os.listdir(folder):
        if name.endswith(".html"):
            with open(os.path.join(folder, name), "rb") as page:
                html = page.read()
            tag = f'<script src="{CAPTURE_PATH}"></script>'.encode()
            pages["/" + name] = html.replace(b"<head>", b"<head>\n" + tag, 1)
    return pages


class _CapturedSession:
    """What both engines share: the served folder, the captured console."""

    def __init__(self, folder, lang, settings=None):
        self.folder = os.path.abspath(folder)
        self.lang = lang
        # The engine's own settings, as a user sets them: Firefox's prefs,
        # WebKitGTK's WebKitSettings (and "zoom-level", its view's zoom).
        self.settings = settings or {}
        self.messages = []
        self._server_errors = []
        self._stack = contextlib.ExitStack()

    def __enter__(self):
        try:
            self.origin = self._stack.enter_context(
                served(self.folder, _pages_with_capture(self.folder), self._server_errors))
            self.driver = self._start()
        except BaseException:
            self._stack.close()
            raise
        return self

    def __exit__(self, *exc):
        self._stack.close()

    def url(self, page):
        return f"{self.origin}/{page.lstrip('/')}"

    def open(self, page):
        self.drain_console()
        self.driver.get(self.url(page))
        if not self.driver.execute_script("return Array.isArray(window.__browserRunConsole);"):
            self.messages.append(("uncaught", f"{page}: the console capture did not load, so nothing is seen"))

    def drain_console(self):
        try:
            new = self.driver.execute_script(
                "return window.__browserRunConsole ? window.__browserRunConsole.splice(0) : [];")
        except Exception:  # no page yet
            new = []
        new = [tuple(message) for message in new or []]
        self.messages += new
        return new

    def problems(self, allow_console_errors=False):
        self.drain_console()
        found = [f"uncaught: {text}" for level, text in self.messages if level == "uncaught"]
        if not allow_console_errors:
            found += [f"console.error: {text}" for level, text in self.messages if level == "error"]
        found += [f"failed load: {error}" for error in self._server_errors]
        return found


class WebKitSession(_CapturedSession):
    """WebKitGTK's MiniBrowser through WebKitWebDriver, on an Xvfb of its own."""

    engine = "webkit"

    def _start(self):
        self._stack.enter_context(_virtual_display())
        # WebKit takes the page's language from the C library's locale, so
        # every locale variable is said here: an LC_CTYPE or LC_ALL of the
        # caller's, or Python's own C.UTF-8 coercion with no LANG at all,
        # outranks LANG. The driver and its browser inherit them.
        language = self.lang.replace("-", "_")
        self._stack.enter_context(_environment(LANGUAGE=language, LC_ALL=f"{language}.UTF-8",
                                               LANG=f"{language}.UTF-8", LC_CTYPE=None, LC_MESSAGES=None))
        options = WebKitOptions()
        options.binary_location = MINIBROWSER
        options.add_argument("--automation")
        if self.settings:
            # MiniBrowser takes no numbers and no zoom: the project's own
            # browser on the same engine does (webkit_browser.py).
            options.binary_location = WEBKIT_BROWSER
            options.add_argument("--settings=" + json.dumps(self.settings))
            options.set_capability("browserName", "alakzat-webkit")
        driver = webdriver.WebKitGTK(options=options, **_webkit_driver_path())
        self._stack.callback(driver.quit)
        driver.set_window_size(800, 800)
        return driver

    def has_name(self, element, name, role):
        return element.accessible_name == name and (role is None or element.aria_role == role)


def _webkit_driver_path():
    """Where selenium is told the driver is: a Service since 4.10 (which has
    no executable_path any more), the path itself before (4.8 takes no Service)."""
    if "service" in inspect.signature(webdriver.WebKitGTK.__init__).parameters:
        return {"service": WebKitService(executable_path=WEBKIT_DRIVER)}
    return {"executable_path": WEBKIT_DRIVER}


@contextlib.contextmanager
def _environment(**values):
    """Sets the variables (None: removes one) for what starts inside, then
    puts them back as they were."""
    previous = {name: os.environ.get(name) for name in values}

    def put(settings):
        for name, value in settings.items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value
    put(values)
    try:
        yield
    finally:
        put(previous)


@contextlib.contextmanager
def _virtual_display():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as pipe:
        number = pipe.readline().strip()
    if not number:
        xvfb.kill()
        raise RuntimeError("Xvfb did not start")
    previous = os.environ.get("DISPLAY")
    os.environ["DISPLAY"] = f":{number}"
    try:
        yield
    finally:
        xvfb.terminate()
        xvfb.wait()
        if previous is None:
            os.environ.pop("DISPLAY", None)
        else:
            os.environ["DISPLAY"] = previous


class _WebSocket:
    """A blocking WebSocket client over wsproto, enough for BiDi's JSON."""

    def __init__(self, host, port, path):
        self.socket = socket.create_connection((host, port), timeout=60)
        self.connection = WSConnection(ConnectionType.CLIENT)
        self.messages, self._partial, self._open = [], "", False
        self.socket.sendall(self.connection.send(Request(host=f"{host}:{port}", target=path)))
        while not self._open:
            self._pump()

    def _pump(self):
        data = self.socket.recv(1 << 20)
        self.connection.receive_data(data or None)
        for event in self.connection.events():
            if isinstance(event, AcceptConnection):
                self._open = True
            elif isinstance(event, RejectConnection):
                raise RuntimeError("Firefox refused the WebDriver BiDi connection")
            elif isinstance(event, TextMessage):
                self._partial += event.data
                if event.message_finished:
                    self.messages.append(self._partial)
                    self._partial = ""
            elif isinstance(event, Ping):
                self.socket.sendall(self.connection.send(event.response()))
            elif isinstance(event, CloseConnection):
                raise RuntimeError("Firefox closed the WebDriver BiDi connection")
        if not data:
            raise RuntimeError("Firefox's WebDriver BiDi connection ended")

    def send(self, text):
        self.socket.sendall(self.connection.send(TextMessage(data=text)))

    def receive(self):
        while not self.messages:
            self._pump()
        return self.messages.pop(0)

    def close(self):
        self.socket.close()


class BidiError(Exception):
    pass


class _Bidi:
    def __init__(self, url):
        parts = re.match(r"ws://([^:/]+):(\d+)(/.*)?", url)
        self.socket = _WebSocket(parts[1], int(parts[2]), "/session")
        self.next_id = 0
        self.events = []

    def __call__(self, method, **params):
        self.next_id += 1
        ask = self.next_id
        self.socket.send(json.dumps({"id": ask, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.receive())
            if message.get("id") == ask:
                if message.get("type") == "error":
                    raise BidiError(f"{method}: {message.get('error')}: {message.get('message')}")
                return message["result"]
            if message.get("type") == "event":
                self.events.append(message)


# selenium's modifier keys, held from where they come to the end of a send_keys.
_MODIFIERS = {"\ue008", "\ue009", "\ue00a", "\ue03d"}


class _Element:
    def __init__(self, driver, reference):
        self.driver, self.reference = driver, reference

    def _call(self, body, *arguments):
        return self.driver.execute_script(body, self, *arguments)

    @property
    def text(self):
        return self._call("return arguments[0].innerText;")

    def get_attribute(self, name):
        return self._call("const e = arguments[0], n = arguments[1];"
                          "return n === 'value' ? e.value : e.getAttribute(n);", name)

    def is_displayed(self):
        return self._call("const e = arguments[0]; return e.getClientRects().length > 0 &&"
                          " getComputedStyle(e).visibility !== 'hidden';")

    def find_elements(self, by, value):
        return self._call("return [...arguments[0].querySelectorAll(arguments[1])];", value)

    def click(self):
        self._call("arguments[0].scrollIntoView({block: 'center'});")
        self.driver._perform([{"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": [
            {"type": "pointerMove", "x": 0, "y": 0, "origin": {"type": "element", "element": self.reference}},
            {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]}])

    def send_keys(self, *keys):
        self._call("const e = arguments[0]; if (document.activeElement !== e) e.focus();")
        self.driver.send_keys_to_page(*keys)


class _SwitchTo:
    def __init__(self, driver):
        self.driver = driver

    @property
    def active_element(self):
        return self.driver.execute_script("return document.activeElement;")


class FirefoxDriver:
    """Firefox ESR through WebDriver BiDi; see the module's text."""

    def __init__(self, profile, lang, settings=None, system_access=False):
        with open(os.path.join(profile, "user.js"), "w") as prefs:
            for name, value in {
                "intl.accept_languages": lang, "intl.locale.requested": lang,
                "browser.shell.checkDefaultBrowser": False, "datareporting.policy.dataSubmissionEnabled": False,
                "toolkit.telemetry.reportingpolicy.firstRun": False, "app.normandy.enabled": False,
                "browser.startup.homepage_override.mstone": "ignore", "network.captive-portal-service.enabled": False,
                "network.connectivity-service.enabled": False, "services.settings.server": "http://127.0.0.1:9/",
                "browser.safebrowsing.update.enabled": False, "extensions.update.enabled": False,
                "app.update.disabledForTesting": True, "network.proxy.type": 0,
                # A headless window counts as focused, so keys activate buttons.
                "focusmanager.testmode": True, "browser.startup.page": 0, "network.manage-offline-status": False,
                "browser.safebrowsing.malware.enabled": False, "browser.safebrowsing.phishing.enabled": False,
                **(settings or {}),
            }.items():
                prefs.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        # System access: scripts in the browser's own window (in_browser).
        self.process = subprocess.Popen(
            [FIREFOX, "--headless", "--no-remote", "--profile", profile, "--remote-debugging-port", "0",
             *(["--remote-allow-system-access"] if system_access else []),
             "--width", "800", "--height", "800", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        url = None
        deadline = time.monotonic() + 60
        while url is None and time.monotonic() < deadline:
            line = self.process.stderr.readline()
            if not line:
                break
            found = re.search(r"WebDriver BiDi listening on (ws://\S+)", line)
            url = found and found[1]
        if url is None:
            self.process.kill()
            raise RuntimeError("Firefox did not start its WebDriver BiDi server")
        # Its later output would fill the pipe: read on, and throw away.
        self._drain = subprocess.Popen(["cat"], stdin=self.process.stderr, stdout=subprocess.DEVNULL)
        self.bidi = _Bidi(url)
        self.bidi("session.new", capabilities={"alwaysMatch": {"acceptInsecureCerts": False}})
        first = self.bidi("browsingContext.getTree")["contexts"][0]["context"]
        # A tab of the session's own, in the foreground as a person's would
        # be: keys then press buttons (the one Firefox opened with has no focus).
        self.context = self.bidi("browsingContext.create", type="tab", background=False)["context"]
        self.bidi("browsingContext.close", context=first)
        self.switch_to = _SwitchTo(self)

    def quit(self):
        try:
            self.bidi("session.end")
        except Exception:
            pass
        self.process.terminate()
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
        self._drain.wait()

    def get(self, url):
        self.bidi("browsingContext.navigate", context=self.context, url=url, wait="complete")

    def in_browser(self, expression):
        """An expression's value in the browser's own window, as its menus
        and keys run there."""
        window = self.bidi("browsingContext.getTree", **{"moz:scope": "chrome"})["contexts"][0]["context"]
        result = self.bidi("script.evaluate", expression=expression, target={"context": window}, awaitPromise=True)
        if result["type"] == "exception":
            raise BidiError(result["exceptionDetails"].get("text", "the script failed"))
        return self._deserialize(result["result"])

    @property
    def title(self):
        return self.execute_script("return document.title;")

    def _serialize(self, value):
        if isinstance(value, _Element):
            return value.reference
        if isinstance(value, bool):
            return {"type": "boolean", "value": value}
        if isinstance(value, (int, float)):
            return {"type": "number", "value": value}
        if value is None:
            return {"type": "null"}
        if isinstance(value, (list, tuple)):
            return {"type": "array", "value": [self._serialize(v) for v in value]}
        return {"type": "string", "value": str(value)}

    def _deserialize(self, remote):
        kind = remote["type"]
        if kind == "node":
            return _Element(self, {"sharedId": remote["sharedId"]})
        if kind == "array":
            return [self._deserialize(v) for v in remote.get("value", [])]
        if kind == "object":
            return {k if isinstance(k, str) else self._deserialize(k): self._deserialize(v)
                    for k, v in remote.get("value", [])}
        if kind in ("undefined", "null"):
            return None
        return remote.get("value")

    def execute_script(self, body, *arguments):
        result = self.bidi("script.callFunction", functionDeclaration=f"function() {{ {body} }}",
                           arguments=[self._serialize(a) for a in arguments], awaitPromise=True,
                           target={"context": self.context}, serializationOptions={"maxDomDepth": 0})
        if result["type"] == "exception":
            raise BidiError(result["exceptionDetails"].get("text", "the script failed"))
        return self._deserialize(result["result"])

    def find_elements(self, by, value):
        selector = f"#{value}" if by == "id" else value
        return self.execute_script("return [...document.querySelectorAll(arguments[0])];", selector)

    def find_element(self, by, value):
        found = self.find_elements(by, value)
        if not found:
            raise LookupError(f"no element {by} {value!r}")
        return found[0]

    def _perform(self, actions):
        self.bidi("input.performActions", context=self.context, actions=actions)

    def send_keys_to_page(self, *keys):
        strokes, held = [], []
        for key in "".join(keys):
            if key in _MODIFIERS:
                strokes.append({"type": "keyDown", "value": key})
                held.append(key)
            else:
                strokes += [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
        strokes += [{"type": "keyUp", "value": key} for key in reversed(held)]
        self._perform([{"type": "key", "id": "keyboard", "actions": strokes}])

    def named_elements(self, name, role):
        """The elements whose accessible name is NAME and role ROLE, as Firefox computes them."""
        value = {"name": name}
        if role:
            value["role"] = role
        nodes = self.bidi("browsingContext.locateNodes", context=self.context,
                          locator={"type": "accessibility", "value": value})["nodes"]
        return [_Element(self, {"sharedId": node["sharedId"]}) for node in nodes]

    def save_screenshot(self, path):
        data = self.bidi("browsingContext.captureScreenshot", context=self.context)["data"]
        with open(path, "wb") as picture:
            picture.write(base64.b64decode(data))


class FirefoxSession(_CapturedSession):
    """TEXT_ZOOM zooms the session's tab as Ctrl++ does with Settings, Zoom,
    "Zoom text only" (browser.zoom.full false): the text alone, through
    the browser's own FullZoom, which keeps it for the site. The first
    page opened is opened again once zoomed, so that every page starts so."""

    engine = "firefox"

    def __init__(self, folder, lang, settings=None, text_zoom=None):
        super().__init__(folder, lang, settings)
        self.text_zoom = text_zoom
        self._zoomed = False

    def _start(self):
        profile = tempfile.mkdtemp(prefix="firefox-")
        self._stack.callback(shutil.rmtree, profile, ignore_errors=True)
        settings = dict(self.settings)
        if self.text_zoom:
            settings["browser.zoom.full"] = False
        driver = FirefoxDriver(profile, self.lang, settings, system_access=bool(self.text_zoom))
        self._stack.callback(driver.quit)
        return driver

    def open(self, page):
        super().open(page)
        if self.text_zoom and not self._zoomed:
            # Ctrl++ until the zoom is the one asked for, as a user presses it.
            zoomed = self.driver.in_browser(
                "(async () => { const tab = gBrowser.selectedBrowser;"
                f" for (let i = 0; i < 30 && tab.textZoom < {self.text_zoom} - 0.001; i++) await FullZoom.enlarge();"
                " return [ZoomManager.useFullZoom, Math.round(tab.textZoom * 100) / 100]; })()")
            if zoomed != [False, self.text_zoom]:
                raise RuntimeError(f"Firefox did not zoom the text alone: {zoomed}")
            self._zoomed = True
            super().open(page)

    def has_name(self, element, name, role):
        ids = {e.get_attribute("id") for e in self.driver.named_elements(name, role)}
        return element.get_attribute("id") in ids

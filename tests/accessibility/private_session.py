"""What the screen-reader sessions share: a script run again, inside a D-Bus
session of its own, away from the user's desktop and its buses."""

import os
import signal
import subprocess
import sys
import tempfile
import time

# What would lead a screen reader to the user's own display and buses.
DESKTOP = ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS")

# What a session's checks found wrong, in the order they failed.
failures = []


def check(condition, what):
    """Prints one line for the check and keeps it when it failed."""
    print(("ok    " if condition else "FAIL  ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def display_number(read, seconds=15):
    """The display an X server started with -displayfd writes to the pipe
    READ, or "" when it wrote none in time; READ is closed."""
    number = b""
    end = time.monotonic() + seconds
    while not number.endswith(b"\n") and time.monotonic() < end:
        chunk = os.read(read, 16)
        if not chunk:
            break
        number += chunk
    os.close(read)
    return number.decode().strip()


def without_desktop(env):
    return {name: value for name, value in env.items() if name not in DESKTOP}


# Programs ask the desktop's portal for its settings, and the bus would start
# it for them: with its document store, which mounts a FUSE file system in
# the session's runtime folder. Here they find none; a test that wants the
# portal starts it itself.
SHADOWED = ("org.freedesktop.portal.Desktop", "org.freedesktop.portal.Documents")


def session_config(folder):
    """A session bus as Debian's, but for the services above: their files
    here come first, and start nothing."""
    services = os.path.join(folder, "services")
    os.makedirs(services, exist_ok=True)
    for name in SHADOWED:
        with open(os.path.join(services, name + ".service"), "w") as f:
            f.write(f"[D-BUS Service]\nName={name}\nExec=/bin/false\n")
    config = os.path.join(folder, "session.conf")
    with open(config, "w") as f:
        f.write(f"<busconfig>\n  <servicedir>{services}</servicedir>\n"
                "  <include>/usr/share/dbus-1/session.conf</include>\n</busconfig>\n")
    return config


def run_inside(script, arguments, env, seconds, prefix=()):
    """Runs `script --inside ARGUMENTS` under dbus-run-session (after
    PREFIX, a namespace, say) and returns its status; after SECONDS it has
    failed. Whatever the session left goes with its process group."""
    with tempfile.TemporaryDirectory(prefix="session-bus-") as folder:
        return run_session(script, arguments, env, seconds, prefix, session_config(folder))


def run_session(script, arguments, env, seconds, prefix, config):
    session = subprocess.Popen([*prefix, "dbus-run-session", "--config-file=" + config, "--", sys.executable, script,
                                "--inside", *arguments], env=env, start_new_session=True)
    try:
        status = session.wait(seconds)
    except subprocess.TimeoutExpired:
        print("FAIL  the session did not end in time", flush=True)
        status = 1
    try:
        os.killpg(session.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    session.wait()
    return status

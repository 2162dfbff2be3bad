"""What the screen-reader sessions share: a script run again, inside a D-Bus
session of its own, away from the user's desktop and its buses."""

import os
import signal
import subprocess
import sys

# What would lead a screen reader to the user's own display and buses.
DESKTOP = ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS")


def without_desktop(env):
    return {name: value for name, value in env.items() if name not in DESKTOP}


def run_inside(script, arguments, env, seconds, prefix=()):
    """Runs `script --inside ARGUMENTS` under dbus-run-session (after
    PREFIX, a namespace, say) and returns its status; after SECONDS it has
    failed. Whatever the session left goes with its process group."""
    session = subprocess.Popen([*prefix, "dbus-run-session", "--", sys.executable, script, "--inside", *arguments],
                               env=env, start_new_session=True)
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

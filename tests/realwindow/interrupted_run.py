#!/usr/bin/python3
"""Ctrl+C in a terminal running `make run`: the interrupt goes to every
process of the terminal's group. scripts/run.sh must then end the program,
and the virtual X server it started when there was no display, with one line
of its own and no complaint of the toolkit's, and leave nothing running.
Both ways: on a display of the caller's, and with none.

Usage: interrupted_run.py <run.sh> <program>
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

RUN, PROGRAM = sys.argv[1:3]
NAME = os.path.basename(PROGRAM)
failures = []


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what, flush=True)
    if not condition:
        failures.append(what)


def descendants(pid):
    """The processes under PID: the virtual X server runs in a session of
    its own, so the session alone would not show it."""
    found = subprocess.run(["pgrep", "-P", str(pid)], stdout=subprocess.PIPE, text=True).stdout.split()
    pids = []
    for child in map(int, found):
        pids += [child, *descendants(child)]
    return pids


def alive(pids):
    """What of PIDS still runs, each as its pid and command line."""
    left = []
    for pid in pids:
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                command = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
        except FileNotFoundError:
            continue
        left.append(f"{pid} {command}")
    return ", ".join(left)


def program_running(session):
    found = subprocess.run(["pgrep", "-s", str(session), "-x", NAME[:15]], stdout=subprocess.DEVNULL)
    return found.returncode == 0


def interrupted(case, display):
    with tempfile.TemporaryDirectory() as runtime:
        os.chmod(runtime, 0o700)
        env = {"PATH": os.environ["PATH"], "HOME": os.environ.get("HOME", runtime),
               "XDG_RUNTIME_DIR": runtime, "LC_ALL": "C.UTF-8"}
        if display:
            env["DISPLAY"] = display
        # A terminal's group, with the interrupt's default action whatever
        # this process was given.
        run = subprocess.Popen([RUN, PROGRAM], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               text=True, start_new_session=True,
                               preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
        end = time.monotonic() + 20
        while not program_running(run.pid) and run.poll() is None and time.monotonic() < end:
            time.sleep(0.1)
        check(program_running(run.pid), f"{case}: the program started")
        time.sleep(1.5)  # its window up, its event loop running
        started = descendants(run.pid)
        os.killpg(run.pid, signal.SIGINT)
        try:
            output, _ = run.communicate(timeout=20)
        except subprocess.TimeoutExpired:
            os.killpg(run.pid, signal.SIGKILL)
            output, _ = run.communicate()
        lines = output.splitlines()
        if not display:
            check(lines[:1] and lines[0].startswith("run: no display found;"),
                  f"{case}: run.sh says it starts a virtual X server")
            lines = lines[1:]
        check(lines == [f"run: {NAME} stopped."], f"{case}: Ctrl+C gives one line, {lines!r}")
        check(run.returncode == 0, f"{case}: run.sh ends with status 0, not {run.returncode}")
        time.sleep(0.5)
        left = alive(started)
        check(not left, f"{case}: nothing it started is left running{': ' + left if left else ''}")
        for pid in started:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass


def main():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as pipe:
        number = pipe.readline().strip()
    try:
        check(bool(number), "Xvfb started")
        if number:
            interrupted("on the caller's display", ":" + number)
    finally:
        xvfb.kill()
        xvfb.wait()
    interrupted("with no display", None)
    if failures:
        sys.exit(f"{len(failures)} check(s) failed")


main()

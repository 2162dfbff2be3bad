"""What the browser sessions share: a failed check is gathered, not raised,
so that one run names every behaviour that broke; a wait polls until its
condition holds or its time is up."""

import time

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print(f"FAIL: {what}", flush=True)
    return condition


def wait_until(condition, seconds=15, passing=()):
    """True once condition() is; the exceptions named in passing count as
    not yet (a page between two documents, say)."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            if condition():
                return True
        except passing:
            pass
        time.sleep(0.02)
    return False


def outcome(session, passed="both programs passed"):
    """The exit status of a session, said in a line."""
    if failures:
        print(f"{session}: {len(failures)} failed checks")
        return 1
    print(f"{session}: {passed}")
    return 0

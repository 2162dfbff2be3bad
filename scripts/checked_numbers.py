"""Counts, times, sizes and ports that the Python scripts take from the
command line, read whole: a bad one ("0" where one is the least, "-1",
"12abc", " 12", "1_000", digits of another script) stops the script before
it does anything, with one line saying what the setting accepts and status
2, as scripts/numbers.sh does for the shell scripts."""

import os
import re
import sys


def refuse(setting, accepts, text):
    who = os.path.splitext(os.path.basename(sys.argv[0]))[0]
    print(f"{who}: {setting} must be {accepts}, not '{text}'", file=sys.stderr)
    sys.exit(2)


def whole_number(setting, text, least, most):
    if re.fullmatch(r"0|[1-9][0-9]{0,17}", text, re.ASCII) and least <= int(text) <= most:
        return int(text)
    refuse(setting, f"a whole number from {least} to {most}", text)


def number_above_zero(setting, text):
    """A decimal such as 1.5, written with digits and a point alone."""
    if re.fullmatch(r"[0-9]{1,9}(\.[0-9]{1,9})?", text, re.ASCII) and float(text) > 0:
        return float(text)
    refuse(setting, "a number above 0", text)

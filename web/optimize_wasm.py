#!/usr/bin/python3
"""Optimizes a linked program's .wasm once more, in place, for size.

  optimize_wasm.py WASM_OPT FILE.wasm

emscripten optimizes before it removes what the JavaScript does not use
and before it shortens the names between the two; binaryen's -Oz over what
is left finds as much again as a kilobyte compressed, with the same
assumptions emscripten makes of a program of its own (its memory starts
zeroed, the first kilobyte unused). The output carries no list of the wasm
features it was built for, so the first set, from plain wasm up, that the
file validates under is the one it keeps: nothing newer than it uses
already. The same input gives the same bytes.
"""

import os
import shutil
import subprocess
import sys

FEATURES = [
    ["--mvp-features"],
    ["--mvp-features", "--enable-mutable-globals", "--enable-sign-ext"],
    ["--mvp-features", "--enable-mutable-globals", "--enable-sign-ext", "--enable-bulk-memory"],
    ["--mvp-features", "--enable-mutable-globals", "--enable-sign-ext", "--enable-bulk-memory",
     "--enable-nontrapping-float-to-int"],
    ["--mvp-features", "--enable-mutable-globals", "--enable-sign-ext", "--enable-bulk-memory",
     "--enable-nontrapping-float-to-int", "--enable-reference-types", "--enable-multivalue"],
]
PASSES = ["-Oz", "--converge", "--low-memory-unused", "--zero-filled-memory"]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    wasm_opt, wasm = sys.argv[1:]
    smaller = wasm + ".opt"
    errors = ""
    for features in FEATURES:
        done = subprocess.run([wasm_opt, *features, *PASSES, wasm, "-o", smaller], capture_output=True, text=True)
        if done.returncode == 0:
            shutil.copymode(wasm, smaller)
            os.replace(smaller, wasm)
            return 0
        errors = done.stderr
    if os.path.exists(smaller):
        os.remove(smaller)
    sys.exit(f"optimize_wasm: {wasm} validates under none of the feature sets:\n{errors[-2000:]}")


if __name__ == "__main__":
    main()

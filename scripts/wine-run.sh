#!/usr/bin/env bash
# Runs a Windows program under Wine, in the given Wine prefix (booted on first
# use) and on a virtual X server of that prefix's own, never the user's
# desktop: CMake's emulator for the windows build's tests.
#   wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
#   wine-run.sh PREFIX          (boots the prefix and starts its session only)
#
# The first run starts the X server and a wine server and leaves them to the
# runs that follow, so a test suite pays for them once; a watcher ends both
# once the wine server has had no program for a while. Each run holds a
# shared lock on the session while it lasts and the watcher ends the session
# only under an exclusive one, so it never pulls the display from under a
# running program.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prefix=$(realpath -m "$1")
shift
# shellcheck source=scripts/wine-session.sh
source "$here/wine-session.sh"

wine_environment "$prefix"
mkdir -p "$prefix"
exec {session_lock}>"$prefix.session.lock"
flock -s "$session_lock"
# What the set-up leaves running must not hold the session's lock.
DISPLAY=$(flock -o "$prefix.setup.lock" bash "$here/wine-session.sh" --ensure "$prefix" {session_lock}>&-)
export DISPLAY
(($#)) || exit 0
wine "$@"

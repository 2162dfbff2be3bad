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
# How long the session outlives its last program (wine-session.sh), checked
# before anything starts.
source "$here/numbers.sh"
check_number wine-run WINE_SESSION_LINGER "${WINE_SESSION_LINGER:-10}" 1 86400
prefix=$(realpath -m "$1")
shift
# shellcheck source=scripts/wine-environment.sh
source "$here/wine-environment.sh"

wine_environment "$prefix"
mkdir -p "$prefix"
exec {session_lock}>"$prefix.session.lock"
flock -s "$session_lock"
ensure_session() {
  # What the set-up leaves running must not hold the session's lock.
  DISPLAY=$(flock -o "$prefix.setup.lock" bash "$here/wine-session.sh" --ensure "$prefix" {session_lock}>&-) || {
    echo "wine-run: the Wine session of $prefix did not start" >&2
    exit 1
  }
  export DISPLAY
}
ensure_session
(($#)) || exit 0
# Status 53 is Wine's own, for a program it could not load (c0000135, a
# library missing): seen when a program starts while a new session is still
# putting itself up. The programs never exit with it; start it once more.
status=0
wine "$@" || status=$?
if ((status == 53)); then
  echo "wine-run: Wine could not load $1; starting it again" >&2
  sleep 1
  ensure_session
  status=0
  wine "$@" || status=$?
fi
exit "$status"

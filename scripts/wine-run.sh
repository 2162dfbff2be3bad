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

# The processes a program has Wine start (the desktop's explorer.exe, and
# the session's services when they had gone) take its standard output and
# error with them and keep them open for as long as they live: past the
# program's end, up to the session's. A caller that reads them to the end
# (ctest, $(...), a pipe) would wait that long for every run. So a stream
# that is no terminal goes to a file of this run's own, passed on to the
# caller's as it grows, and ends with the program.
relay_dir=$(mktemp -d)
relays=()
trap 'rm -rf "$relay_dir"' EXIT
run_wine() {
  local out=/dev/stdout err=/dev/stderr pid status=0
  [[ -t 1 ]] || out=$relay_dir/out
  [[ -t 2 ]] || err=$relay_dir/err
  : >"$relay_dir/out"
  : >"$relay_dir/err"
  wine "$@" <&0 >"$out" 2>"$err" &
  pid=$!
  relays=()
  if [[ ! -t 1 ]]; then
    tail -c +1 -s 0.05 --pid="$pid" -f "$relay_dir/out" &
    relays+=($!)
  fi
  if [[ ! -t 2 ]]; then
    tail -c +1 -s 0.05 --pid="$pid" -f "$relay_dir/err" >&2 &
    relays+=($!)
  fi
  # Ended from outside (a test's time-out), the program ends too.
  trap 'kill -TERM "$pid" 2>/dev/null' TERM INT HUP
  wait "$pid" || status=$?
  # wait can return early for a trapped signal: the program's own status
  # comes once it has really gone.
  while kill -0 "$pid" 2>/dev/null; do
    status=0
    wait "$pid" || status=$?
  done
  trap - TERM INT HUP
  # Each relay ends once it has passed on all that the program wrote.
  ((${#relays[@]} == 0)) || wait "${relays[@]}" || true
  return "$status"
}

# Status 53 is Wine's own, for a program it could not load (c0000135, a
# library missing): seen when a program starts while a new session is still
# putting itself up. The programs never exit with it; start it once more.
status=0
run_wine "$@" || status=$?
if ((status == 53)); then
  echo "wine-run: Wine could not load $1; starting it again" >&2
  sleep 1
  ensure_session
  status=0
  run_wine "$@" || status=$?
fi
exit "$status"

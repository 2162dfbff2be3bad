#!/usr/bin/env bash
# Starts a program on the user's display; without one (a bare terminal or a
# remote shell) on a virtual X server, so the command still does what it says.
# Ctrl+C stops it with one line: the terminal's interrupt reaches every
# process of its group, and a virtual X server dying before the program would
# leave the toolkit's complaint about its lost display. So the program,
# started in the background, ignores the interrupt, the server runs in a
# session of its own, and this script ends the one, then the other.
set -euo pipefail
program=$1
name=$(basename "$program")
source "$(dirname "$0")/virtual-display.sh"

xvfb=""; app=""
stop() {
  if [[ -n $app ]]; then kill "$app" 2>/dev/null || true; wait "$app" 2>/dev/null || true; fi
  if [[ -n $xvfb ]]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  app=""; xvfb=""
}
interrupted() {
  trap '' INT TERM
  stop
  echo "run: $name stopped." >&2
  exit 0
}
trap stop EXIT

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "run: no display found; starting $name on a virtual X server (Xvfb). Stop it with Ctrl+C." >&2
  launch_virtual_display --detached 1280x1024
  xvfb=$virtual_display_pid
  export DISPLAY=$virtual_display QT_QPA_PLATFORM=xcb
fi

"$program" </dev/null &
app=$!
trap interrupted INT TERM
status=0
wait "$app" || status=$?
app=""
exit "$status"

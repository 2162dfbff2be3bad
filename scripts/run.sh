#!/usr/bin/env bash
# Starts a program on the user's display; without one (a bare terminal or a
# remote shell) on a virtual X server, so the command still does what it says.
set -euo pipefail
program=$1
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$program"
fi
echo "run: no display found; starting $(basename "$program") on a virtual X server (Xvfb). Stop it with Ctrl+C." >&2
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$program"

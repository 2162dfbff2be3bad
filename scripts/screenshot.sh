#!/usr/bin/env bash
# Screenshot of a program's window on a virtual X server, optionally after a
# few keystrokes (xdotool key names, typed in order).
# Usage: screenshot.sh <program> <out.png> [xdotool key or "type:text"]...
set -euo pipefail
program=$1; out=$2; shift 2
source "$(dirname "$0")/virtual-display.sh"
xvfb=""; app=""
trap 'kill $app $xvfb 2>/dev/null || true' EXIT
start_virtual_display
"$program" &
app=$!
window=$(program_window)
sleep 0.5
xdotool windowfocus --sync "$window" 2>/dev/null || true
for step in "$@"; do
  case "$step" in
    type:*) xdotool type --delay 20 "${step#type:}" ;;
    *) xdotool key --delay 20 "$step" ;;
  esac
  sleep 0.15
done
sleep 0.3
import -window root -crop "$(xwininfo -id "$window" | awk '/Width:/{w=$2} /Height:/{h=$2} /Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4} END{printf "%dx%d+%d+%d", w, h, x, y}')" +repage "$out"

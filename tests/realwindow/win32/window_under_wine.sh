#!/usr/bin/env bash
# Starts a program under Wine and drives its window from outside as a user
# at the keyboard does: a circle and a square recorded and listed, each
# text read back; then Alt+F4, after which the program must end with
# status 0. With SCREENSHOT set, the window is saved there before closing.
# Usage: window_under_wine.sh <poli|tipus> <program.exe> <drive_window.exe> <wine-run.sh> <prefix>
set -euo pipefail
source "$(dirname "$0")/../../../scripts/virtual-display.sh"
kind=$1 program=$2 driver=$3
run=("$4" "$5")
prefix=$(realpath -m "$5")
# Wine hands the program to a process of its own: a failed run ends it
# through the driver.
app=""
trap '[[ -n "$app" ]] && "${run[@]}" "$driver" end; kill "$app" 2>/dev/null || true' EXIT
"${run[@]}" "$driver" end
"${run[@]}" "$program" &
app=$!
"${run[@]}" "$driver" session "$kind"

if [[ -n "${SCREENSHOT:-}" ]]; then
  read -r display _ <"$prefix.display"
  window=$(DISPLAY=$display program_window)
  sleep 0.3
  geometry=$(DISPLAY=$display xwininfo -id "$window" |
    awk '/Width:/{w=$2} /Height:/{h=$2} /Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4} END{printf "%dx%d+%d+%d", w, h, x, y}')
  import -display "$display" -window root -crop "$geometry" +repage "$SCREENSHOT"
fi

"${run[@]}" "$driver" close
status=0
timeout 20 tail --pid="$app" -f /dev/null || { echo "closing the window did not end the program"; exit 1; }
wait "$app" || status=$?
app=""
[[ $status == 0 ]] || { echo "the program ended with status $status"; exit 1; }
echo "$(basename "$program"): circle and square recorded and listed, closed with Alt+F4, status 0"

#!/usr/bin/env bash
# Starts a program on its own Xvfb, as a person would see it, and checks that
# its window appears with the definition's size and something drawn in it,
# and that closing the window ends the program cleanly.
# Usage: window_on_x_server.sh <program> <screenshot.png> <close_window>
set -euo pipefail
program=$1
shot=${2:-$(mktemp --suffix=.png)}
close_window=$3

source "$(dirname "$0")/../../scripts/virtual-display.sh"
xvfb=""; app=""
trap 'kill $app $xvfb 2>/dev/null || true' EXIT
start_virtual_display

# Arguments the toolkit would act on if it saw them: the programs ignore
# their command line, and so must the toolkit (no window would appear here
# on the offscreen platform, and -reverse would mirror the layout).
"$program" -platform offscreen -reverse --style=windows &
app=$!
window=$(program_window)
sleep 0.5 # let the first frame be drawn
read -r width height < <(xwininfo -id "$window" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
import -window "$window" "$shot"
colours=$(identify -format '%k' "$shot")

echo "window $window: ${width}x${height}, $colours colours, screenshot $shot"
[[ "$width" == 447 && "$height" == 453 ]] || { echo "unexpected window size"; exit 1; }
(( colours > 8 )) || { echo "the window looks empty"; exit 1; }
kill -0 "$app" || { echo "the program died"; exit 1; }

# Closed as a window manager closes it, the program ends with status 0; in
# the sanitizer build that includes the leak check at exit.
"$close_window" "$window"
for _ in $(seq 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && { echo "closing the window did not end the program"; exit 1; }
status=0
wait "$app" || status=$?
app=""
[[ $status == 0 ]] || { echo "the program ended with status $status"; exit 1; }

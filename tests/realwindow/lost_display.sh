#!/usr/bin/env bash
# Ends the display server under a program whose window is up, as when an X
# server or a Wayland compositor dies or a remote session drops, and checks
# that the program ends by itself with a status of its own: no signal, no
# core, no sanitizer report. The toolkit calls exit() from inside its event
# loop then, and nothing may destroy the window under that loop.
# Usage: lost_display.sh x|wayland <program>
set -euo pipefail
kind=$1
program=$2

source "$(dirname "$0")/../../scripts/virtual-display.sh"
runtime=$(mktemp -d)
chmod 700 "$runtime"
xvfb=""; weston=""; app=""
trap 'kill $app $xvfb $weston 2>/dev/null || true; rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
errors=$runtime/stderr

case $kind in
x)
  start_virtual_display
  "$program" 2>"$errors" &
  app=$!
  program_window >/dev/null || { cat "$errors"; echo "no window appeared"; exit 1; }
  server=$xvfb
  ;;
wayland)
  # Headless, no Xwayland; --debug lets weston-screenshooter show when the
  # window is drawn.
  weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 --no-config \
    --idle-time=0 --debug --socket=wayland-lost >"$runtime/weston.log" 2>&1 </dev/null &
  weston=$!
  for _ in $(seq 150); do [[ -S $runtime/wayland-lost ]] && break; sleep 0.1; done
  [[ -S $runtime/wayland-lost ]] || { cat "$runtime/weston.log"; echo "Weston did not start"; exit 1; }
  unset DISPLAY
  WAYLAND_DISPLAY=wayland-lost QT_QPA_PLATFORM=wayland "$program" 2>"$errors" &
  app=$!
  mkdir "$runtime/shots"
  drawn=""
  for _ in $(seq 60); do
    rm -f "$runtime"/shots/*.png
    (cd "$runtime/shots" && WAYLAND_DISPLAY=wayland-lost timeout 10 weston-screenshooter >/dev/null 2>&1) || true
    shot=$(ls "$runtime"/shots/*.png 2>/dev/null | head -1)
    # An empty desktop is one colour; the window brings hundreds.
    if [[ -n $shot ]] && (( $(identify -format '%k' "$shot") > 8 )); then drawn=yes; break; fi
    sleep 0.3
  done
  [[ -n $drawn ]] || { cat "$errors"; echo "no window appeared"; exit 1; }
  server=$weston
  ;;
*)
  echo "usage: $0 x|wayland <program>" >&2
  exit 2
  ;;
esac

kill -0 "$app" || { cat "$errors"; echo "the program died before its display"; exit 1; }
sleep 0.3 # a moment in the event loop, as a user's session would have
kill "$server"
wait "$server" 2>/dev/null || true
xvfb=""; weston=""

# Ended by itself: the program notices the broken connection at once.
for _ in $(seq 150); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then
  cat "$errors"
  echo "the program still runs 15 s after its display went away"
  exit 1
fi
status=0
wait "$app" || status=$?
app=""
cat "$errors"
echo "the program ended with status $status after its display went away"
(( status < 128 )) || { echo "killed by signal $((status - 128))"; exit 1; }
if grep -Eq 'Sanitizer|runtime error:' "$errors"; then
  echo "a sanitizer reported an error"
  exit 1
fi

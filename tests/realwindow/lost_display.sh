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

# The program runs under a waiter that writes how it ended, "exit N" or
# "signal N": bash's own wait gives 128+N for both signal N and exit(128+N),
# and Qt's Wayland plugin exits with 255 when its compositor goes. The
# waiter passes a SIGTERM on, so the clean-up still ends the program.
start_program() {
  python3 -c '
import signal, subprocess, sys
child = None
def terminate(*_):
    if child is None:
        sys.exit(143)
    child.terminate()
signal.signal(signal.SIGTERM, terminate)
child = subprocess.Popen(sys.argv[2:])
status = child.wait()
with open(sys.argv[1], "w") as ended:
    ended.write(f"signal {-status}\n" if status < 0 else f"exit {status}\n")
' "$runtime/ended" "$@" 2>"$errors" &
  app=$!
}

case $kind in
x)
  start_virtual_display
  start_program "$program"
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
  WAYLAND_DISPLAY=wayland-lost QT_QPA_PLATFORM=wayland start_program "$program"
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
wait "$app" || true
app=""
cat "$errors"
how=none code=""
[[ -s $runtime/ended ]] && read -r how code <"$runtime/ended"
case $how in
  exit) echo "the program ended with status $code after its display went away" ;;
  signal) echo "the program was killed by signal $code after its display went away"; exit 1 ;;
  *) echo "the program's waiter did not say how it ended"; exit 1 ;;
esac
if grep -Eq 'Sanitizer|runtime error:' "$errors"; then
  echo "a sanitizer reported an error"
  exit 1
fi

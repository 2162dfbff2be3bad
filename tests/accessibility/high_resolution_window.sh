#!/usr/bin/env bash
# A program's window at twice the resolution (QT_SCALE_FACTOR=2) on its own
# Xvfb: twice the definition's size, with the window's icon, and, scaled
# back down, the same picture as at the normal resolution, so nothing is
# clipped or moved.
# Usage: high_resolution_window.sh <program> <folder for the screenshots>
set -euo pipefail
program=$1
out=$2
mkdir -p "$out"
name=$(basename "$program")

source "$(dirname "$0")/../../scripts/virtual-display.sh"
xvfb=""; app=""
trap 'kill $app $xvfb 2>/dev/null || true' EXIT
start_virtual_display 1920x1200

# Shows the window at a scale factor, takes its picture, closes it.
# Prints the window's size.
shoot() {
  local scale=$1 shot=$2 window
  QT_SCALE_FACTOR=$scale "$program" &
  app=$!
  window=$(program_window)
  # The icon comes right after the first frame: once it is there, the frame
  # is drawn, however slow the machine.
  for _ in $(seq 200); do
    xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (' && break
    sleep 0.1
  done
  sleep 0.3
  import -window "$window" "$shot"
  # The text cursor blinks; of three pictures over 0.7 s at least one is
  # without it, and the lightest of each pixel drops it.
  sleep 0.35; import -window "$window" "$shot.2.png"
  sleep 0.35; import -window "$window" "$shot.3.png"
  convert "$shot" "$shot.2.png" "$shot.3.png" -evaluate-sequence max "${shot%.png}-steady.png"
  rm -f "$shot.2.png" "$shot.3.png"
  xwininfo -id "$window" | awk '/Width:/{w=$2} /Height:/{h=$2} END{printf "%sx%s", w, h}'
  # grep reads it all: an early exit would fail xprop's writing, and the pipe.
  xprop -id "$window" _NET_WM_ICON | grep -c 'Icon (48 x 48)' >/dev/null && echo " with icon" || echo " without icon"
  kill "$app"; wait "$app" 2>/dev/null || true
  app=""
}

normal=$(shoot 1 "$out/$name-x1.png")
double=$(shoot 2 "$out/$name-x2.png")
echo "window at scale 1: $normal, at scale 2: $double; screenshots in $out"
[[ "$normal" == "447x453 with icon" ]] || { echo "unexpected size at scale 1"; exit 1; }
[[ "$double" == "894x906 with icon" ]] || { echo "unexpected size at scale 2"; exit 1; }

# Text is drawn anew at each size, so the letters' edges differ a little;
# blurred, the two pictures agree unless a control or some of its text is
# clipped or moved. A clipped half word differs in hundreds of pixels.
convert "$out/$name-x1-steady.png" -blur 0x2 "$out/$name-x1-blurred.png"
convert "$out/$name-x2-steady.png" -resize 447x453 -blur 0x2 "$out/$name-x2-down-blurred.png"
different=$(compare -metric AE -fuzz 10% "$out/$name-x1-blurred.png" "$out/$name-x2-down-blurred.png" null: 2>&1 || true)
echo "pixels that differ, scaled down and blurred: $different"
(( different < 50 )) || { echo "the doubled window is laid out differently"; exit 1; }

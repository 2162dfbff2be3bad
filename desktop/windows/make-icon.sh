#!/usr/bin/env bash
# The Windows icon: the SVG drawn at each size Windows picks from (16 to 256
# pixels), in one .ico; the 256-pixel picture PNG-compressed, as Windows
# stores it.
#   make-icon.sh ICON.svg OUT.ico
set -euo pipefail
svg=$1 ico=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sizes=(16 20 24 32 40 48 64 128)
for size in "${sizes[@]}" 256; do
  rsvg-convert --width "$size" --height "$size" "$svg" --output "$work/$size.png"
done
pictures=()
for size in "${sizes[@]}"; do pictures+=("$work/$size.png"); done
icotool --create --output "$ico" "${pictures[@]}" --raw="$work/256.png"

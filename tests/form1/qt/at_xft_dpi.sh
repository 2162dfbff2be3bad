#!/usr/bin/env bash
# Runs a test program on an X server of its own whose resources say
# Xft.dpi: 144, as GNOME's Large Text sets them on X11.
# Usage: at_xft_dpi.sh <test program> [its arguments]
set -euo pipefail
display_file=$(mktemp)
xvfb=""
trap 'kill $xvfb 2>/dev/null || true; rm -f "$display_file"' EXIT
# -noreset: the resources are a property of the root window, which the
# server would clear when xrdb, its only client, disconnects.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" </dev/null >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [[ -s "$display_file" ]] && break; sleep 0.1; done
[[ -s "$display_file" ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$display_file")"
echo "Xft.dpi: 144" | xrdb -nocpp -merge
xrdb -query | grep -qx $'Xft.dpi:\t144' || { echo "the X server kept no Xft.dpi" >&2; exit 1; }
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI
"$@"

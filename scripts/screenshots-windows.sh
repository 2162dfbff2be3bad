#!/usr/bin/env bash
# The pictures of the Windows programs in docs/windows.md, under Wine, each after a
# session done by keyboard from outside (a circle and a square recorded,
# each listed), with the Hungarian decimal comma: both at 100 % (96 DPI) in
# the build's own Wine prefix, and alakzat-poli at 200 % (192 DPI) in a
# prefix of that DPI.
# Usage: screenshots-windows.sh <windows build folder> [output folder, default docs]
set -euo pipefail
build=$(realpath "$1")
out=${2:-docs}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
export LANG=hu_HU.UTF-8 LC_ALL=

shoot() { # program prefix picture
  SCREENSHOT=$3 "$here/../tests/realwindow/win32/window_under_wine.sh" "${1#alakzat-}" \
    "$build/programs/$1/$1.exe" "$build/tests/realwindow/win32/drive_window.exe" "$here/wine-run.sh" "$2" >/dev/null
}

"$here/wine-dpi.sh" "$build/wine-192dpi" 192
shoot alakzat-poli "$build/wine" "$out/alakzat-poli-windows.png"
shoot alakzat-tipus "$build/wine" "$out/alakzat-tipus-windows.png"
shoot alakzat-poli "$build/wine-192dpi" "$out/alakzat-poli-windows-200.png"
echo "screenshots: $out/alakzat-poli-windows.png $out/alakzat-tipus-windows.png $out/alakzat-poli-windows-200.png"

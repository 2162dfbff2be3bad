#!/usr/bin/env bash
# The README's pictures: each program on a virtual X server after a short
# session done by keyboard alone (record a shape, list it), with the
# Hungarian decimal comma.
# Usage: screenshots.sh <build folder> [output folder, default docs]
set -euo pipefail
build=$1
out=${2:-docs}
here=$(dirname "$0")
mkdir -p "$out"
export LC_ALL=hu_HU.UTF-8

# alakzat-poli: a 3 by 4 Négyzet into slot 1, listed; the square describes itself.
"$here/screenshot.sh" "$build/programs/alakzat-poli/alakzat-poli" "$out/alakzat-poli.png" \
  Tab type:3 Tab type:4 Tab space Tab Tab Tab space
# alakzat-tipus: a Kör of radius 5 into slot 1, listed; the window tests its class.
"$here/screenshot.sh" "$build/programs/alakzat-tipus/alakzat-tipus" "$out/alakzat-tipus.png" \
  Up Tab type:5 Tab space Tab Tab Tab space
echo "screenshots: $out/alakzat-poli.png $out/alakzat-tipus.png"

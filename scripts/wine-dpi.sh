#!/usr/bin/env bash
# Sets the DPI that the Windows programs in a Wine prefix see (Wine's
# LogPixels: 96 is 100 %, 144 is 150 %, 192 is 200 %), for looking at them at
# another scale. Programs started afterwards follow it.
#   wine-dpi.sh PREFIX DPI
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prefix=$1 dpi=$2
if ! [[ "$dpi" =~ ^[0-9]+$ ]] || ((dpi < 96 || dpi > 480)); then
  echo "wine-dpi: DPI is a whole number from 96 to 480, not '$dpi'" >&2
  exit 2
fi
"$here/wine-run.sh" "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null

#!/usr/bin/env bash
# Sets the DPI that the Windows programs in a Wine prefix see (Wine's
# LogPixels: 96 is 100 %, 144 is 150 %, 192 is 200 %), for looking at them at
# another scale. Programs started afterwards follow it.
#   wine-dpi.sh PREFIX DPI
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/numbers.sh"
if (($# != 2)); then
  echo "usage: wine-dpi.sh PREFIX DPI" >&2
  exit 2
fi
prefix=$1 dpi=$2
check_number wine-dpi DPI "$dpi" 96 480
"$here/wine-run.sh" "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null

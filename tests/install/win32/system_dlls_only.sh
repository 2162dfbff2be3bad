#!/usr/bin/env bash
# Each program runs on a bare Windows: it imports only DLLs that every
# Windows has, none of the compiler's run-times (libstdc++, libgcc,
# winpthread), and no DLL stands beside it.
#   system_dlls_only.sh OBJDUMP PROGRAM.exe...
set -euo pipefail
objdump=$1
shift
system_dlls='^(kernel32|user32|gdi32|comctl32|comdlg32|advapi32|shell32|ole32|oleaut32|uxtheme|imm32|msvcrt|shcore|dwmapi|uiautomationcore|version)\.dll$'
status=0
for program in "$@"; do
  imports=$("$objdump" -p "$program" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
  [[ -n "$imports" ]] || { echo "$program: no import table read" >&2; status=1; }
  while read -r dll; do
    [[ -z "$dll" || "$dll" =~ $system_dlls ]] || { echo "$(basename "$program") imports $dll" >&2; status=1; }
  done <<<"$imports"
  beside=$(find "$(dirname "$program")" -maxdepth 1 -iname '*.dll')
  [[ -z "$beside" ]] || { echo "DLLs beside $(basename "$program"): $beside" >&2; status=1; }
done
exit $status

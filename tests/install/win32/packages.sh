#!/usr/bin/env bash
# The Windows packages as a user gets them: cpack makes the installer and the
# zip; the zip holds the two programs alone; the installer is a 64-bit
# program that, run with /S under Wine, installs both programs with a
# Start-menu shortcut each and an entry in the installed programs, and whose
# uninstaller, run with /S, takes all of it away again.
#   packages.sh BUILD OBJDUMP WINE_RUN PREFIX
set -euo pipefail
build=$1 objdump=$2 wine_run=$3 prefix=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "packages: $*" >&2; exit 1; }

if ! cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack failed"
fi
installer=$(find "$work" -maxdepth 1 -name 'alakzat-*-windows-x64.exe')
zip=$(find "$work" -maxdepth 1 -name 'alakzat-*-windows-x64.zip')
[[ -f "$installer" && -f "$zip" ]] || fail "cpack made no installer or no zip: $(ls "$work")"

"$objdump" -f "$installer" | grep -q 'file format pei-x86-64' || fail "the installer is not a 64-bit program"

top=$(basename "$zip" .zip)
contents=$(cmake -E tar tf "$zip" | grep -v '/$' | sort)
expected=$(printf '%s\n' "$top/alakzat-poli.exe" "$top/alakzat-tipus.exe")
[[ "$contents" == "$expected" ]] || fail "the zip holds"$'\n'"$contents"$'\n'"instead of"$'\n'"$expected"

folder="$prefix/drive_c/Program Files/Alakzat"
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Alakzat"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Alakzat'
rm -rf "$folder" "$menu" # what a run that failed half-way left

"$wine_run" "$prefix" "$installer" /S || fail "the silent install failed"
for file in alakzat-poli.exe alakzat-tipus.exe Uninstall.exe; do
  [[ -f "$folder/$file" ]] || fail "not installed: $file ($(ls "$folder" 2>&1))"
done
for shortcut in "Alakzat (virtuális metódus)" "Alakzat (típusvizsgálat)"; do
  [[ -f "$menu/$shortcut.lnk" ]] || fail "no Start-menu shortcut '$shortcut' ($(ls "$menu" 2>&1))"
done
"$wine_run" "$prefix" reg query "$uninstall_key" /v DisplayName >"$work/entry" 2>&1 ||
  fail "not among the installed programs: $(cat "$work/entry")"

# The uninstaller copies itself away and runs from there; wait for it.
"$wine_run" "$prefix" 'C:\Program Files\Alakzat\Uninstall.exe' /S || fail "the silent uninstall failed"
for _ in $(seq 60); do
  [[ -e "$folder" || -e "$menu" ]] || break
  sleep 1
done
[[ ! -e "$folder" ]] || fail "left after uninstalling: $(ls "$folder")"
[[ ! -e "$menu" ]] || fail "shortcuts left after uninstalling: $(ls "$menu")"
if "$wine_run" "$prefix" reg query "$uninstall_key" >/dev/null 2>&1; then
  fail "still among the installed programs after uninstalling"
fi
echo "packages: $(basename "$installer") installed and uninstalled silently; $(basename "$zip") holds both programs"

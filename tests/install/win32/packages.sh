#!/usr/bin/env bash
# The Windows packages as a user gets them. cpack makes the installer and the
# zip; the zip holds the two programs and the licence. The installer is a
# 64-bit program that asks for no elevation; run with /S under Wine it
# installs for the current user (the user's own folders and HKCU), with
# /S /AllUsers for all users (Program Files, the common Start menu, HKLM):
# both programs, the licence, a Start-menu shortcut each and a complete
# entry among the installed programs, from which each program starts. The
# uninstaller that entry names, run silently, leaves nothing behind.
#   packages.sh BUILD OBJDUMP DRIVE_WINDOW WINE_RUN PREFIX
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1 objdump=$2 driver=$3 wine_run=$4 prefix=$(realpath -m "$5")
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
version=$(basename "$installer" -windows-x64.exe)
version=${version#alakzat-}

"$objdump" -f "$installer" | grep -q 'file format pei-x86-64' || fail "the installer is not a 64-bit program"
level=$(grep -ao 'requestedExecutionLevel level="[A-Za-z]*"' "$installer" || true)
[[ "$level" == 'requestedExecutionLevel level="asInvoker"' ]] || fail "the installer's manifest asks for: ${level:-nothing}"

top=$(basename "$zip" .zip)
contents=$(cmake -E tar tf "$zip" | grep -v '/$' | LC_ALL=C sort)
expected=$(printf '%s\n' "$top/LICENSE.txt" "$top/alakzat-poli.exe" "$top/alakzat-tipus.exe")
[[ "$contents" == "$expected" ]] || fail "the zip holds"$'\n'"$contents"$'\n'"instead of"$'\n'"$expected"
(cd "$work" && cmake -E tar xf "$zip")
mapfile -t zip_files < <(printf '%s\n' "$contents" | sed "s|^$top/||")
for notice in "MIT License" "winpthreads" "Lockless Inc." "Zope Public License" "Lucent Technologies"; do
  grep -q "$notice" "$work/$top/LICENSE.txt" || fail "LICENSE.txt says nothing of $notice"
done

wine() { "$wine_run" "$prefix" "$@"; }
# A value of the registry as `reg query` shows it: its type and its data.
registry_value() {
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$2 \{1,\}\(REG_[A-Z_]*\) \{1,\}\(.*\)$/\1 \2/p"
}
registry_key_exists() { wine reg query "$1" >/dev/null 2>&1; }
user=${USER:-$(id -un)}
# Where the uninstaller copies itself: the user's %TEMP%, as Wine names it.
temp=$(wine winepath -u "$(wine cmd /d /c 'echo %TEMP%' | tr -d '\r')" | tr -d '\r')
[[ -d "$temp" ]] || fail "no temporary folder: '$temp'"
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Alakzat'

# install MODE ROOT FOLDER MENU WINDOWS_FOLDER PROGRAM [SWITCH]
install_and_uninstall() {
  local mode=$1 root=$2 folder=$3 menu=$4 windows_folder=$5 program=$6
  shift 6
  local key="$root\\$uninstall_key"
  # What a run that failed half-way left, or an older installer wrote into
  # this prefix: the checks below are of this installer's traces alone.
  rm -rf "$folder" "$menu" "$temp"/~nsu*
  wine reg delete "$key" /f >/dev/null 2>&1 || true
  wine reg delete "$root\\Software\\Alakzat" /f >/dev/null 2>&1 || true

  wine "$installer" /S "$@" || fail "$mode: the silent install failed"
  # The installer names its files itself: the zip's, and its uninstaller.
  local installed
  installed=$(cd "$folder" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
  [[ "$installed" == "$(printf '%s\n' "${zip_files[@]}" Uninstall.exe | LC_ALL=C sort)" ]] ||
    fail "$mode: installed"$'\n'"$installed"
  local shortcuts
  shortcuts=$(ls "$menu" 2>&1)
  [[ "$shortcuts" == $'Alakzat (típusvizsgálat).lnk\nAlakzat (virtuális metódus).lnk' ]] ||
    fail "$mode: the Start menu holds: $shortcuts"

  local kib uninstaller="\"$windows_folder\\Uninstall.exe\" /$mode"
  kib=$(du -k --apparent-size -s "$folder" | cut -f1)
  local -A expected=(
    [DisplayName]="REG_SZ Alakzat"
    [DisplayVersion]="REG_SZ $version"
    [Publisher]="REG_SZ The alakzat developers"
    [DisplayIcon]="REG_SZ $windows_folder\\alakzat-poli.exe,0"
    [InstallLocation]="REG_SZ $windows_folder"
    [UninstallString]="REG_SZ $uninstaller _?=$windows_folder"
    [QuietUninstallString]="REG_SZ \"$windows_folder\\Uninstall.exe\" /S /$mode _?=$windows_folder"
    [NoModify]="REG_DWORD 0x1"
    [NoRepair]="REG_DWORD 0x1"
  )
  local name value
  for name in "${!expected[@]}"; do
    value=$(registry_value "$key" "$name")
    [[ "$value" == "${expected[$name]}" ]] || fail "$mode: $name is '$value', not '${expected[$name]}'"
  done
  value=$(registry_value "$key" EstimatedSize)
  [[ "$value" == "REG_DWORD 0x"* ]] || fail "$mode: EstimatedSize is '$value', no DWORD"
  local size=$((${value#REG_DWORD }))
  ((size > 0 && size >= kib - 8 && size <= kib + 8)) || fail "$mode: EstimatedSize says $size KB, the folder holds $kib KB"

  # Installed again over it, the copy there is uninstalled first: its
  # entry, with a value of the test's own, goes and comes back anew.
  wine reg add "$key" /v Earlier /d 1 /f >/dev/null 2>&1
  wine "$installer" /S "$@" || fail "$mode: the silent install over an installed copy failed"
  [[ -z "$(registry_value "$key" Earlier)" ]] || fail "$mode: installing again left the earlier copy's entry as it was"
  [[ "$(registry_value "$key" InstallLocation)" == "REG_SZ $windows_folder" ]] || fail "$mode: no entry after installing again"

  # Started from where it was installed, the program works.
  "$here/../../realwindow/win32/window_under_wine.sh" "${program#alakzat-}" "$windows_folder\\$program.exe" \
    "$driver" "$wine_run" "$prefix" >"$work/run.log" 2>&1 || { cat "$work/run.log" >&2; fail "$mode: $program does not work"; }

  # The uninstaller runs in place; its own file and the folder go as it
  # ends.
  local before
  before=$(ls -d "$temp"/~nsu* 2>/dev/null | sort || true)
  eval "wine $(registry_value "$key" QuietUninstallString | sed 's/^REG_SZ //; s/\\/\\\\/g')" ||
    fail "$mode: the silent uninstall failed"
  for _ in $(seq 60); do
    [[ -e "$folder" || -e "$menu" || -n "$(ls -d "$temp"/~nsu* 2>/dev/null)" ]] || break
    sleep 1
  done
  [[ ! -e "$folder" ]] || fail "$mode: left after uninstalling: $(ls "$folder")"
  [[ ! -e "$menu" ]] || fail "$mode: shortcuts left after uninstalling: $(ls "$menu")"
  [[ -z "$(ls -d "$temp"/~nsu* 2>/dev/null)" ]] || fail "$mode: the uninstaller left $(ls -d "$temp"/~nsu*) (before: ${before:-none})"
  ! registry_key_exists "$key" || fail "$mode: still among the installed programs after uninstalling"
  ! registry_key_exists "$root\\Software\\Alakzat" || fail "$mode: $root\\Software\\Alakzat left after uninstalling"
}

users="$prefix/drive_c/users/$user"
install_and_uninstall CurrentUser HKCU "$users/AppData/Local/Programs/Alakzat" \
  "$users/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Alakzat" \
  "C:\\users\\$user\\AppData\\Local\\Programs\\Alakzat" alakzat-poli
install_and_uninstall AllUsers HKLM "$prefix/drive_c/Program Files/Alakzat" \
  "$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Alakzat" \
  "C:\\Program Files\\Alakzat" alakzat-tipus /AllUsers
echo "packages: $(basename "$installer") installed and uninstalled silently for the current user and for all users;" \
  "$(basename "$zip") holds both programs and the licence"

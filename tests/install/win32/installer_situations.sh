#!/usr/bin/env bash
# The installer and the uninstaller in a school PC's life, under Wine (which
# runs as an administrator): each run finishes whole, or refuses with its
# exit code and changes nothing.
# - A program left running from the folder: installing over it or
#   uninstalling it, silently, exits 3 with nothing changed; interactively a
#   Hungarian box names the program, Mégse ends the same way, Ismét after
#   closing it goes on.
# - An upgrade to a higher version (built here) ends with one copy, every
#   file new, one entry with the new version, one Start-menu folder.
# - With a copy in the other mode, the installer replaces that one in its
#   own mode: never two copies, in either order.
# - The entry's quiet command's exit code is the uninstaller's own: 0 once
#   the copy is gone. The uninstaller's temporary copy goes when it ends,
#   however long its last page stayed open.
#   installer_situations.sh BUILD DRIVE_INSTALLER DRIVE_WINDOW WINE_RUN PREFIX
set -euo pipefail
build=$1 driver=$2 window_driver=$3 wine_run=$4 prefix=$(realpath -m "$5")
work=$(mktemp -d)
program_run=""
cleanup() {
  [[ -z "$program_run" ]] || end_the_program
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "installer: $*" >&2; exit 1; }
wine() { "$wine_run" "$prefix" "$@"; }
# The interactive runs in Hungarian, as Windows' language.
wine_hu() { LANG=hu_HU.UTF-8 LC_ALL='' LC_MESSAGES='' "$wine_run" "$prefix" "$@"; }

# This build's installer, and one of a higher version from the same tree.
for version in current 9.9.9; do
  mkdir -p "$work/$version"
  version_switch=()
  [[ $version == current ]] || version_switch=(-R "$version")
  cpack --config "$build/CPackConfig.cmake" -G NSIS64 "${version_switch[@]}" -B "$work/$version" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
done
old_installer=$(find "$work/current" -maxdepth 1 -name 'alakzat-*-windows-x64.exe')
new_installer=$(find "$work/9.9.9" -maxdepth 1 -name 'alakzat-*-windows-x64.exe')
old_version=$(basename "$old_installer" -windows-x64.exe)
old_version=${old_version#alakzat-}
[[ "$old_version" != 9.9.9 ]] || fail "this build is of version 9.9.9 already"
# The files each installer holds, as cpack staged them (stripped anew each
# time, so that each version's .exe files are its own).
declare -A staged=(
  [$old_version]="$work/current/_CPack_Packages/win64/NSIS64/$(basename "$old_installer" .exe)"
  [9.9.9]="$work/9.9.9/_CPack_Packages/win64/NSIS64/$(basename "$new_installer" .exe)"
)
for version in "${!staged[@]}"; do
  [[ -f "${staged[$version]}/alakzat-poli.exe" ]] || fail "no staged files in ${staged[$version]}"
done

user=${USER:-$(id -un)}
users="$prefix/drive_c/users/$user"
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Alakzat'
temp=$(wine winepath -u "$(wine cmd /d /c 'echo %TEMP%' | tr -d '\r')" | tr -d '\r')
declare -A folder=(
  [CurrentUser]="$users/AppData/Local/Programs/Alakzat"
  [AllUsers]="$prefix/drive_c/Program Files/Alakzat"
)
declare -A windows_folder=(
  [CurrentUser]="C:\\users\\$user\\AppData\\Local\\Programs\\Alakzat"
  [AllUsers]="C:\\Program Files\\Alakzat"
)
declare -A menu=(
  [CurrentUser]="$users/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Alakzat"
  [AllUsers]="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Alakzat"
)
declare -A hive=([CurrentUser]=HKCU [AllUsers]=HKLM)
declare -A other=([CurrentUser]=AllUsers [AllUsers]=CurrentUser)

registry_value() {
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$2 \{1,\}REG_[A-Z_]* \{1,\}\(.*\)$/\1/p"
}
registry_key_exists() { wine reg query "$1" >/dev/null 2>&1; }
entry() { echo "${hive[$1]}\\$uninstall_key"; }

clean() {
  local mode
  for mode in CurrentUser AllUsers; do
    rm -rf "${folder[$mode]}" "${menu[$mode]}"
    wine reg delete "$(entry "$mode")" /f >/dev/null 2>&1 || true
  done
  rm -rf "$temp"/~nsu*
}

# What a run may not change: every file of both modes' folders and menus,
# and both entries.
snapshot() {
  local mode
  for mode in CurrentUser AllUsers; do
    (cd "$prefix" && find "${folder[$mode]}" "${menu[$mode]}" -type f -print0 2>/dev/null |
      LC_ALL=C sort -z | xargs -0r sha256sum)
    wine reg query "$(entry "$mode")" 2>/dev/null | tr -d '\r' || true
  done
}
expect_unchanged() {
  [[ "$(snapshot)" == "$1" ]] || fail "$2 changed the installed copy:"$'\n'"$(diff <(echo "$1") <(snapshot) || true)"
}

# One copy, in MODE, of VERSION: the installer's files and its uninstaller,
# two shortcuts, one entry; nothing in the other mode.
expect_one_copy() {
  local mode=$1 version=$2 what=$3 file
  local installed
  installed=$(cd "${folder[$mode]}" 2>/dev/null && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
  [[ "$installed" == "$(printf '%s\n' LICENSE.txt Uninstall.exe alakzat-poli.exe alakzat-tipus.exe)" ]] ||
    fail "$what: the $mode folder holds: ${installed:-nothing}"
  for file in LICENSE.txt alakzat-poli.exe alakzat-tipus.exe; do
    cmp -s "${staged[$version]}/$file" "${folder[$mode]}/$file" || fail "$what: $file is not the one of $version"
  done
  ! grep -q '~marked by the test~' "${folder[$mode]}/Uninstall.exe" || fail "$what: Uninstall.exe is the earlier one"
  [[ "$(ls "${menu[$mode]}" 2>&1)" == $'Alakzat (típusvizsgálat).lnk\nAlakzat (virtuális metódus).lnk' ]] ||
    fail "$what: the $mode Start menu holds: $(ls "${menu[$mode]}" 2>&1)"
  [[ "$(registry_value "$(entry "$mode")" DisplayVersion)" == "$version" ]] ||
    fail "$what: the $mode entry says version '$(registry_value "$(entry "$mode")" DisplayVersion)', not $version"
  [[ "$(registry_value "$(entry "$mode")" InstallLocation)" == "${windows_folder[$mode]}" ]] ||
    fail "$what: the $mode entry is not of ${windows_folder[$mode]}"
  local o=${other[$mode]}
  [[ ! -e "${folder[$o]}" && ! -e "${menu[$o]}" ]] || fail "$what: a copy for $o is left too"
  ! registry_key_exists "$(entry "$o")" || fail "$what: an entry for $o is left too"
}

# Each installed file marked, so that an upgrade is seen to write it anew.
mark_as_earlier() {
  local file
  for file in "${folder[$1]}"/*; do printf '~marked by the test~' >>"$file"; done
}

start_the_program() {
  wine "${windows_folder[$1]}\\alakzat-poli.exe" >/dev/null 2>&1 &
  program_run=$!
  wine "$driver" form || fail "alakzat-poli did not start from ${windows_folder[$1]}"
}
end_the_program() {
  wine "$window_driver" end || true
  wait "$program_run" 2>/dev/null || true
  program_run=""
}

quiet_uninstall() {
  local command
  command=$(registry_value "$(entry "$1")" QuietUninstallString)
  [[ "$command" == "\"${windows_folder[$1]}\\Uninstall.exe\" /S /$1 _?=${windows_folder[$1]}" ]] ||
    fail "$1: the quiet uninstall command is '$command'"
  wine "${windows_folder[$1]}\\Uninstall.exe" /S "/$1" "_?=${windows_folder[$1]}"
}

# The box an interactive run shows: in Hungarian, naming the program.
expect_the_running_program_named() {
  [[ "$1" == *"Az Alakzat nem módosítható, amíg fut ez a programja:"*"Alakzat (virtuális metódus) (alakzat-poli.exe)"* ]] ||
    fail "$2: the box says: $1"
}

# --- A program left running, uninstalled over: silently, then interactively.
clean
wine "$old_installer" /S || fail "the silent install failed"
expect_one_copy CurrentUser "$old_version" "installed"
start_the_program CurrentUser
before=$(snapshot)
status=0
quiet_uninstall CurrentUser || status=$?
((status == 3)) || fail "uninstalling silently while alakzat-poli runs exited $status, not 3"
expect_unchanged "$before" "uninstalling silently while alakzat-poli runs"

# A file of the copy held open by another program stops it the same way.
end_the_program
wine "$driver" hold "${windows_folder[CurrentUser]}\\LICENSE.txt" 8 >"$work/held" &
holder=$!
for _ in $(seq 100); do
  [[ ! -s "$work/held" ]] || break
  sleep 0.1
done
grep -q held "$work/held" || fail "LICENSE.txt could not be held open: $(cat "$work/held")"
status=0
quiet_uninstall CurrentUser || status=$?
((status == 3)) || fail "uninstalling silently while LICENSE.txt is held open exited $status, not 3"
expect_unchanged "$before" "uninstalling silently while LICENSE.txt is held open"
wait "$holder" || fail "holding LICENSE.txt open failed"
start_the_program CurrentUser

wine_hu "${windows_folder[CurrentUser]}\\Uninstall.exe" /CurrentUser "_?=${windows_folder[CurrentUser]}" &
run=$!
box=$(wine "$driver" box 2) || fail "uninstalling while alakzat-poli runs: $box"
expect_the_running_program_named "$box" "uninstalling while alakzat-poli runs"
status=0
wait "$run" || status=$?
((status == 3)) || fail "Mégse at the uninstaller's box exited $status, not 3"
expect_unchanged "$before" "Mégse at the uninstaller's box"

# Started from its folder as a user would, the uninstaller runs as a copy
# under %TEMP%; after Ismét, with the program closed, it goes on. Its last
# page stays open for a while: its copy still goes.
wine_hu "${windows_folder[CurrentUser]}\\Uninstall.exe" >/dev/null 2>&1
box=$(wine "$driver" box 0) || fail "uninstalling while alakzat-poli runs, from its folder: $box"
expect_the_running_program_named "$box" "uninstalling while alakzat-poli runs, from its folder"
end_the_program
wine "$driver" box 4 >/dev/null || fail "no box to press Ismét in"
wine "$driver" next >/dev/null || fail "no confirmation page after Ismét" # Eltávolítás
sleep 25
[[ -n "$(ls -d "$temp"/~nsu* 2>/dev/null)" ]] || fail "no temporary copy of the uninstaller while its last page is open"
wine "$driver" next || fail "no last page to close"
for _ in $(seq 20); do
  [[ -n "$(ls -d "$temp"/~nsu* 2>/dev/null)" ]] || break
  sleep 1
done
[[ -z "$(ls -d "$temp"/~nsu* 2>/dev/null)" ]] || fail "the uninstaller's temporary copy is left: $(ls -d "$temp"/~nsu*)"
[[ ! -e "${folder[CurrentUser]}" && ! -e "${menu[CurrentUser]}" ]] || fail "uninstalling after Ismét left files"
! registry_key_exists "$(entry CurrentUser)" || fail "uninstalling after Ismét left the entry"

# --- A program left running, installed over by a higher version.
wine "$old_installer" /S || fail "the silent install failed"
mark_as_earlier CurrentUser
start_the_program CurrentUser
before=$(snapshot)
status=0
wine "$new_installer" /S || status=$?
((status == 3)) || fail "installing silently over a running alakzat-poli exited $status, not 3"
expect_unchanged "$before" "installing silently over a running alakzat-poli"

# Interactively: the welcome, licence and mode pages, the question about
# the copy there, then the folder's page, whose Next finds the program.
wine_hu "$new_installer" &
run=$!
for page in welcome licence mode; do
  wine "$driver" next >/dev/null || fail "installing interactively: no $page page"
done
box=$(wine "$driver" box 6) || fail "installing interactively: $box"
[[ "$box" == *"Az Alakzat már telepítve van ebben a módban"* ]] || fail "installing interactively, the question was: $box"
wine "$driver" next >/dev/null || fail "installing interactively: no folder page"
box=$(wine "$driver" box 2) || fail "installing over a running alakzat-poli: $box"
expect_the_running_program_named "$box" "installing over a running alakzat-poli"
status=0
wait "$run" || status=$?
((status == 3)) || fail "Mégse at the installer's box exited $status, not 3"
expect_unchanged "$before" "Mégse at the installer's box"

# --- The upgrade, once nothing runs from the folder: a copy of the program
# run from elsewhere (as from the zip) does not count.
end_the_program
elsewhere="$prefix/drive_c/alakzat-from-the-zip"
mkdir -p "$elsewhere"
cp "${staged[9.9.9]}/alakzat-poli.exe" "$elsewhere/"
wine 'C:\alakzat-from-the-zip\alakzat-poli.exe' >/dev/null 2>&1 &
program_run=$!
wine "$driver" form || fail "alakzat-poli did not start from C:\alakzat-from-the-zip"
status=0
wine "$new_installer" /S || status=$?
end_the_program
rm -rf "$elsewhere"
((status == 0)) || fail "the silent upgrade exited $status"
expect_one_copy CurrentUser 9.9.9 "the upgrade"

# The quiet command's exit code comes once the copy is gone; the
# uninstaller's own file and the folder follow as it ends.
status=0
quiet_uninstall CurrentUser || status=$?
((status == 0)) || fail "the quiet uninstall exited $status"
[[ ! -e "${folder[CurrentUser]}/alakzat-poli.exe" && ! -e "${menu[CurrentUser]}" ]] ||
  fail "the quiet uninstall's exit came before the copy was gone"
! registry_key_exists "$(entry CurrentUser)" || fail "the quiet uninstall left the entry"
for _ in $(seq 20); do
  [[ -e "${folder[CurrentUser]}" ]] || break
  sleep 0.5
done
[[ ! -e "${folder[CurrentUser]}" ]] || fail "the uninstaller left $(ls "${folder[CurrentUser]}")"

# --- One copy per computer, in either order: the later run replaces the
# copy there in its own mode.
for first in AllUsers CurrentUser; do
  clean
  switch=(/"$first")
  wine "$old_installer" /S "${switch[@]}" || fail "installing for $first failed"
  mark_as_earlier "$first"
  status=0
  wine "$new_installer" /S /"${other[$first]}" || status=$?
  ((status == 0)) || fail "installing for ${other[$first]} over a copy for $first exited $status"
  expect_one_copy "$first" 9.9.9 "installing for ${other[$first]} over a copy for $first"
  status=0
  quiet_uninstall "$first" || status=$?
  ((status == 0)) || fail "uninstalling the copy for $first exited $status"
done
# Where an older installer left a copy in each mode, the one in the chosen
# mode is replaced and the other uninstalled; where both entries name one
# folder, the other entry goes and the files stay.
for other_folder in AllUsers CurrentUser; do
  clean
  wine "$old_installer" /S || fail "the silent install failed"
  [[ $other_folder == CurrentUser ]] || cp -r "${folder[CurrentUser]}" "${folder[AllUsers]}"
  wine reg add "$(entry AllUsers)" /v InstallLocation /d "${windows_folder[$other_folder]}" /f >/dev/null
  status=0
  wine "$new_installer" /S || status=$?
  ((status == 0)) || fail "installing over entries in both modes (the second in the $other_folder folder) exited $status"
  expect_one_copy CurrentUser 9.9.9 "installing over entries in both modes (the second in the $other_folder folder)"
done
clean
echo "installer: a running program stops install and uninstall with nothing changed (3, or Mégse; Ismét goes on);" \
  "$old_version to 9.9.9 upgrades whole; a copy in the other mode is replaced in its mode, in either order"

#!/usr/bin/env bash
# Installs the build into a fresh prefix as `make install` does and checks
# what a desktop needs there: both programs, a valid desktop entry each with
# Hungarian texts, the icon the entries name, a manual page each and valid
# AppStream metadata; then starts each program the way a desktop menu does,
# from its entry's Exec line, on its own Xvfb.
# Usage: installed_programs.sh <build folder>
set -euo pipefail
build=$1
prefix=$(mktemp -d)
xvfb=""; app=""
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

source "$(dirname "$0")/../../scripts/virtual-display.sh"
start_virtual_display

icon=$prefix/share/icons/hicolor/scalable/apps/alakzat.svg
[[ -f $icon ]] || fail "no icon at share/icons/hicolor/scalable/apps"
# Read the size off the SVG itself: rendering it would need a converter.
grep -q '<svg[^>]*width="64"[^>]*height="64"' "$icon" || fail "the icon is no 64x64 SVG"

for program in alakzat-poli alakzat-tipus; do
  binary=$prefix/bin/$program
  entry=$prefix/share/applications/$program.desktop
  [[ -x $binary ]] || fail "no bin/$program"
  [[ -f $entry ]] || fail "no share/applications/$program.desktop"
  desktop-file-validate "$entry" || fail "$entry is not valid"
  value() { sed -n "s/^$1=//p" "$entry"; }
  for key in Name 'Name\[hu\]' Comment 'Comment\[hu\]'; do
    [[ $(value "$key") == *[áéíóöőúüű]* ]] || fail "$program: $key is not in Hungarian: '$(value "$key")'"
  done
  [[ $(value Icon) == alakzat ]] || fail "$program: Icon is '$(value Icon)', not the installed icon"
  [[ -f $prefix/share/man/man1/$program.1.gz ]] || fail "no manual page share/man/man1/$program.1.gz"
  metainfo=$prefix/share/metainfo/$program.metainfo.xml
  [[ -f $metainfo ]] || fail "no share/metainfo/$program.metainfo.xml"
  grep -qF "<id>$program</id>" "$metainfo" || fail "$metainfo: the id is not the desktop entry's"

  # The menu runs Exec with the prefix's programs on the PATH; field codes
  # (%f, %U, ...) stand for files, which there are none of.
  exec_line=$(value Exec | sed 's/ *%[fFuUdDnNickvm]//g')
  read -ra command <<<"$exec_line"
  PATH="$prefix/bin:$PATH" "${command[@]}" &
  app=$!
  window=$(program_window --pid "$app") ||
    fail "$program: no window from the Exec line '$exec_line'"
  [[ $(readlink "/proc/$app/exe") == "$binary" ]] || fail "$program: Exec ran $(readlink "/proc/$app/exe")"
  echo "$program: entry '$(value Name)' started $binary, window $window"
  kill "$app"; wait "$app" 2>/dev/null || true
  app=""
done

# The metadata as a software centre reads it, with the desktop entries it
# names (tests/support/appstream.sh: what is let pass).
source "$(dirname "$0")/../support/appstream.sh"
appstreamcli validate-tree --no-net --override="$(appstream_overrides "$prefix"/share/metainfo/*.xml)" "$prefix" ||
  fail "the AppStream metadata is not valid"

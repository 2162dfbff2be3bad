#!/usr/bin/env bash
# Signing, as make release does it with a certificate: cpack with a
# throw-away self-signed certificate made here, then osslsigncode verify on
# each signature a user's Windows checks: the installer, both programs in
# the zip, and, installed under Wine, both programs and the uninstaller,
# which is uninstalled again.
# The signing time is SOURCE_DATE_EPOCH's.
#   signed_packages.sh BUILD WINE_RUN PREFIX
set -euo pipefail
build=$1 wine_run=$2 prefix=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=alakzat signing test" \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
export SOURCE_DATE_EPOCH=1766361600 # 2025-12-22 00:00:00 UTC
ALAKZAT_SIGN_CERT=$work/cert.pem ALAKZAT_SIGN_KEY=$work/key.pem \
  cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
grep -q "key.pem\|BEGIN" "$work/cpack.log" && fail "cpack's output names the key"

verify() { # file, what
  local report
  report=$(osslsigncode verify -CAfile "$work/cert.pem" -in "$1" 2>&1) ||
    { echo "$report" >&2; fail "$2: no valid signature"; }
  grep -q 'Subject: /CN=alakzat signing test' <<<"$report" || fail "$2: signed by another certificate"
  grep -q 'Signing time: Dec 22 00:00:00 2025 GMT' <<<"$report" ||
    fail "$2: signed at $(grep 'Signing time' <<<"$report"), not at SOURCE_DATE_EPOCH"
  echo "signed: $2"
}
installer=$(find "$work/out" -maxdepth 1 -name 'alakzat-*-windows-x64.exe')
zip=$(find "$work/out" -maxdepth 1 -name 'alakzat-*-windows-x64.zip')
[[ -f $installer && -f $zip ]] || fail "cpack made no installer or no zip"
verify "$installer" "the installer"
mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip")
for program in alakzat-poli alakzat-tipus; do
  verify "$(find "$work/zip" -name "$program.exe")" "$program.exe in the zip"
done

# Installed as a user installs it, wherever the installer puts it.
"$wine_run" "$prefix" "$installer" /S || fail "the silent install failed"
uninstaller=$(find "$prefix/drive_c" -path '*/Alakzat/Uninstall.exe' -print -quit)
[[ -n $uninstaller ]] || fail "installed no Uninstall.exe"
installed=$(dirname "$uninstaller")
for program in alakzat-poli.exe alakzat-tipus.exe Uninstall.exe; do
  [[ -f $installed/$program ]] || fail "not installed: $program ($(ls "$installed" 2>&1))"
  verify "$installed/$program" "$program as installed"
done
# The uninstaller runs as a copy of itself from the temporary folder, and
# takes that away too: wait for both.
"$wine_run" "$prefix" "$uninstaller" /S || fail "the silent uninstall failed"
for _ in $(seq 60); do
  [[ -e $installed || -n $(find "$prefix/drive_c/users" -maxdepth 3 -name '~nsu*' 2>/dev/null) ]] || break
  sleep 1
done
[[ ! -e $installed ]] || fail "left after uninstalling: $(ls "$installed")"

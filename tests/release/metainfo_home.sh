#!/usr/bin/env bash
# The AppStream metadata's addresses follow the one setting of the project's
# home: with a home, the home page and each screenshot under it, valid for
# the validator; without one, neither, and still valid.
#   metainfo_home.sh SOURCE_DIR
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../support/appstream.sh"
fail() { echo "FAIL: $*"; exit 1; }

for program in alakzat-poli alakzat-tipus; do
  for home in "" "https://alakzat.example.org/tanitas/"; do
    xml=$work/${program}${home:+-home}.metainfo.xml
    cmake -DTEMPLATE="$source/desktop/$program.metainfo.xml.in" -DOUTPUT="$xml" -DNEWS="$source/NEWS" \
          -DHOME="$home" -P "$source/desktop/metainfo.cmake"
    ! grep -q '@[A-Z]*@' "$xml" || fail "$program: a placeholder is left: $(grep '@[A-Z]*@' "$xml")"
    if [[ -z $home ]]; then
      ! grep -qE '<url|<screenshots?|https?://' "$xml" || fail "$program names an address without a home"
    else
      grep -qxF '  <url type="homepage">https://alakzat.example.org/tanitas/</url>' "$xml" ||
        fail "$program: no home page under the home"
      grep -qF "<image>https://alakzat.example.org/tanitas/docs/$program.png</image>" "$xml" ||
        fail "$program: no screenshot under the home"
    fi
    appstreamcli validate --no-net --override="$(appstream_overrides "$xml")" "$xml" >"$work/report" 2>&1 ||
      { cat "$work/report"; fail "$program${home:+ with a home}: the metadata is not valid"; }
  done
done
# An address that is no web address is refused, not written.
if cmake -DTEMPLATE="$source/desktop/alakzat-poli.metainfo.xml.in" -DOUTPUT="$work/bad.xml" -DNEWS="$source/NEWS" \
         '-DHOME=javascript:alert(1)' -P "$source/desktop/metainfo.cmake" >/dev/null 2>&1; then
  fail "a home that is no http(s) address was taken"
fi
echo "metainfo: the home page and the screenshots with a home, neither without; valid both ways"

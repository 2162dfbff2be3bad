#!/usr/bin/env bash
# One version and one date: project(VERSION) and the release date (NEWS's
# top entry) against every place a user reads them. NEWS's top entry and the
# file names in the README and the guides (docs/*.md) are checked each time;
# the build's outputs are named by kind:
#   manual=<page>[.gz]   .TH's date and "alakzat <version>"
#   metainfo=<xml>       the newest <release>
#   changelog=<gz>       the Debian changelog's newest entry, and its date
#   page=<html>          <meta name="version">
#   worker=<js>          the service worker's cache, "alakzat-<version>-<hash>"
#   exe=<file>           the Windows version information
# Usage: one_version.sh VERSION DATE SOURCE_DIR [KIND=PATH]...
set -euo pipefail
version=$1 date=$2 source=$3
shift 3
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
same() { # what, found, expected
  [[ $2 == "$3" ]] || fail "$1 names '$2', not '$3'"
}

top=$(grep -m1 -E '^alakzat [^ ]+ \([0-9-]+\)$' "$source/NEWS" || true)
same "NEWS's top entry" "$top" "alakzat $version ($date)"
# Any file name of a package in the README and the guides: alakzat-1.2.3-...,
# alakzat_1.2.3_...
while IFS=: read -r file name; do
  same "the file name $name in ${file#"$source"/}" "$(sed -E 's/^alakzat[-_]([0-9.]+[0-9]).*/\1/' <<<"$name")" "$version"
done < <(grep -oE 'alakzat[-_][0-9]+\.[0-9][0-9.]*[-_.][A-Za-z0-9_.-]*' "$source/README.md" "$source"/docs/*.md || true)

read_text() { if [[ $1 == *.gz ]]; then gzip -dc "$1"; else cat "$1"; fi; }
for item in "$@"; do
  kind=${item%%=*} file=${item#*=}
  [[ -f $file ]] || { fail "no $file"; continue; }
  what="$(basename "$file")"
  case $kind in
    manual)
      header=$(read_text "$file" | grep -m1 '^\.TH ')
      same "$what's header" "$(awk '{print $4}' <<<"$header")" "$date"
      same "$what's header" "$(sed -n 's/^[^"]*"\([^"]*\)".*/\1/p' <<<"$header")" "alakzat $version" ;;
    metainfo)
      release=$(grep -m1 -o '<release [^>]*>' "$file")
      same "$what's newest release" "$release" "<release version=\"$version\" date=\"$date\"/>" ;;
    changelog)
      # The version, or its build for a Debian release (1.0.0~deb13).
      newest=$(gzip -dc "$file" | head -1 | sed -n 's/^alakzat (\([^)]*\)).*/\1/p')
      same "$what's newest entry" "${newest%~deb[0-9]*}" "$version"
      signed=$(gzip -dc "$file" | grep -m1 '^ -- ' | sed 's/.*>  //')
      same "$what's newest date" "$(date -u -d "$signed" +%F)" "$date" ;;
    page)
      same "$what's version" "$(grep -o '<meta name="version" content="[^"]*">' "$file" | cut -d'"' -f4)" "$version" ;;
    worker)
      cache=$(sed -n 's/^const CACHE = "\(.*\)";$/\1/p' "$file")
      same "$what's cache" "$(sed -E 's/-[0-9a-f]+$//' <<<"$cache")" "alakzat-$version" ;;
    exe)
      # The version information's texts, UTF-16: each value follows its name.
      texts=$(strings -el "$file")
      for key in FileVersion ProductVersion; do
        same "$what's $key" "$(grep -A1 -x "$key" <<<"$texts" | sed -n 2p)" "$version"
      done ;;
    *) fail "unknown kind $kind" ;;
  esac
done
((failures == 0)) || exit 1
echo "one version: $version of $date in NEWS, the README, the guides and $# files of the build"

#!/usr/bin/env bash
# The Debian changelog, written from NEWS: one entry per release, with the
# release's version, its notes and its date (at midnight UTC).
#   debian-changelog.sh NEWS MAINTAINER > changelog
set -euo pipefail
news=$1 maintainer=$2
entry='^alakzat ([^ ]+) \(([0-9]{4}-[0-9]{2}-[0-9]{2})\)$'
version="" date="" notes=()
finish() {
  [[ -n $version ]] || return 0
  # The notes without the blank lines around them.
  while ((${#notes[@]})) && [[ -z ${notes[-1]//[[:space:]]/} ]]; do unset 'notes[-1]'; done
  printf 'alakzat (%s) unstable; urgency=medium\n\n' "$version"
  printf '%s\n' "${notes[@]}"
  printf '\n -- %s  %s\n' "$maintainer" "$(date -u -R -d "$date")"
}
first=1
while IFS= read -r line; do
  if [[ $line =~ $entry ]]; then
    if [[ -n $version ]]; then finish; echo; fi
    version=${BASH_REMATCH[1]} date=${BASH_REMATCH[2]} notes=() first=1
  elif [[ -n $version ]]; then
    if ((first)) && [[ -z ${line//[[:space:]]/} ]]; then continue; fi
    first=0
    notes+=("$line")
  fi
done <"$news"
finish

#!/usr/bin/env bash
# The Debian changelog, written from NEWS: one entry per release, with the
# release's version, its notes and its date (at midnight UTC). A package
# version that is not NEWS's newest (1.0.0~deb13, the build of 1.0.0 for a
# Debian release) gets an entry of its own on top, for that distribution,
# as a rebuild for a release gets one in Debian.
#   debian-changelog.sh NEWS MAINTAINER [PACKAGE_VERSION DISTRIBUTION] > changelog
set -euo pipefail
news=$1 maintainer=$2 package_version=${3:-} distribution=${4:-unstable}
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
top=$(grep -m1 -E "$entry" "$news" || true)
if [[ -n $package_version && $top =~ $entry && $package_version != "${BASH_REMATCH[1]}" ]]; then
  printf 'alakzat (%s) %s; urgency=medium\n\n' "$package_version" "$distribution"
  printf '  * alakzat %s, built for %s.\n' "${BASH_REMATCH[1]}" "$distribution"
  # Later than the release's own entry, as a newer entry must be: the same day, at noon.
  printf '\n -- %s  %s\n\n' "$maintainer" "$(date -u -R -d "${BASH_REMATCH[2]} 12:00 UTC")"
fi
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

#!/usr/bin/env bash
# The Debian package as Debian's archive checks one, with piuparts, on the
# Debian release it is built for (its changelog's distribution): installed
# with its dependencies from that release's archive into a minimal root of
# it, both programs started there, then removed and purged, leaving no file
# behind and none changed. Needs root (piuparts makes and enters the root).
# The minimal root is the pristine base that scripts/pristine-debian.sh
# keeps ($PRISTINE_CACHE/RELEASE-base, copied, never changed) when this
# machine has one, else debootstrap's, which piuparts makes.
#   piuparts.sh DEB
set -euo pipefail
fail() { echo "piuparts: $*" >&2; exit 1; }
(($# == 1)) || fail "usage: piuparts.sh DEB"
deb=$(realpath "$1")
[[ -f $deb ]] || fail "no package $1"
[[ $(id -u) -eq 0 ]] || fail "piuparts needs root: it makes a Debian root and runs the package's scripts in it"
command -v piuparts >/dev/null || fail "piuparts is not installed (scripts/setup.sh check-package)"

# The release: the newest changelog entry's distribution; a build for
# "unstable" (not made on a Debian release) is checked on this machine's.
release=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/alakzat/changelog.gz | gzip -dc |
          sed -n '1s/^alakzat ([^)]*) \([a-z-]*\);.*/\1/p')
if [[ -z $release || $release == unstable ]]; then
  release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
fi
[[ -n $release ]] || fail "no Debian release to check $(basename "$deb") on"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
args=(--distribution="$release" --scriptsdir="$work/scripts" --log-file="$work/piuparts.log")
base=${PRISTINE_CACHE:-/var/cache/alakzat-pristine}/$release-base
if [[ -f $base/.pristine-packages ]]; then
  # Its own apt sources: the release, its updates and its security archive.
  args+=(--existing-chroot="$base" --keep-sources-list)
fi

# After the install: every library found, and each program still running
# after 5 seconds on Qt's offscreen platform (no display in the root).
mkdir "$work/scripts"
cat >"$work/scripts/post_install_programs_start" <<'EOF'
#!/bin/sh
set -e
log=$(mktemp)
for program in alakzat-poli alakzat-tipus; do
  if ldd "/usr/bin/$program" | grep 'not found'; then
    echo "$program: libraries not found"; exit 1
  fi
  status=0
  QT_QPA_PLATFORM=offscreen timeout 5 "/usr/bin/$program" >"$log" 2>&1 || status=$?
  if [ "$status" -ne 124 ]; then
    echo "$program ended with $status within 5 seconds:"; cat "$log"; rm -f "$log"; exit 1
  fi
  echo "$program: started, and running after 5 seconds"
done
rm -f "$log"
EOF
chmod 755 "$work/scripts/post_install_programs_start"

echo "piuparts: $1 on $release"
if ! piuparts "${args[@]}" "$deb" >/dev/null 2>&1; then
  grep -E -A20 'FAIL|ERROR' "$work/piuparts.log" | tail -n 60 >&2
  trap - EXIT
  fail "$(basename "$deb") fails on $release (piuparts's whole log: $work/piuparts.log)"
fi
grep -E 'started, and running|PASS' "$work/piuparts.log" | sed -E 's/^[0-9]+m[0-9.]+s [A-Z]+: //' | sort -u

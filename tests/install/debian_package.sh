#!/usr/bin/env bash
# Builds the Debian package as `make package` does and checks it: both
# programs, their desktop entries and icon under /usr, and dependencies
# that include Qt's libraries and its SVG and Wayland plugins.
# Usage: debian_package.sh <build folder>
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build" && cpack -B "$out" >/dev/null)
deb=$(find "$out" -maxdepth 1 -name 'alakzat_*.deb')
[[ -n $deb ]] || fail "cpack made no .deb"
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for path in ./usr/bin/alakzat-poli ./usr/bin/alakzat-tipus \
            ./usr/share/applications/alakzat-poli.desktop ./usr/share/applications/alakzat-tipus.desktop \
            ./usr/share/icons/hicolor/scalable/apps/alakzat.svg; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6svg6 qt6-wayland qt6-translations-l10n libc6; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done
[[ -n $(dpkg-deb -f "$deb" Maintainer) ]] || fail "no maintainer"
echo "$(basename "$deb"): Depends: $depends"

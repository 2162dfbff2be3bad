#!/usr/bin/env bash
# Builds the Debian package as `make package` does and checks it: both
# programs, their desktop entries, icon, manual pages and metadata under
# /usr, dependencies that include Qt's libraries and its SVG and Wayland
# plugins, one version throughout, no error or warning from lintian, and
# both programs hardened as Debian's own (hardening-check, lintian's
# hardening-* tags) as far as the build hardens them: full, unfortified (no
# _FORTIFY_SOURCE: a sanitizer build) or none.
# Usage: debian_package.sh <build folder> [full|unfortified|none]
set -euo pipefail
build=$1 hardened=${2:-full}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build" && cpack -B "$out" >/dev/null)
deb=$(find "$out" -maxdepth 1 -name 'alakzat_*.deb')
[[ -n $deb ]] || fail "cpack made no .deb"
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for path in ./usr/bin/alakzat-poli ./usr/bin/alakzat-tipus \
            ./usr/share/applications/alakzat-poli.desktop ./usr/share/applications/alakzat-tipus.desktop \
            ./usr/share/icons/hicolor/scalable/apps/alakzat.svg \
            ./usr/share/man/man1/alakzat-poli.1.gz ./usr/share/man/man1/alakzat-tipus.1.gz \
            ./usr/share/metainfo/alakzat-poli.metainfo.xml ./usr/share/metainfo/alakzat-tipus.metainfo.xml \
            ./usr/share/doc/alakzat/copyright ./usr/share/doc/alakzat/changelog.gz; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libqt6svg6 qt6-wayland qt6-translations-l10n libc6; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done
[[ -n $(dpkg-deb -f "$deb" Maintainer) ]] || fail "no maintainer"

# A new version is named in the changelog and in the metadata's releases
# too; on a Debian release, the package is that release's build of it
# (1.0.0~deb13 for trixie), and its changelog's newest entry says so.
version=$(dpkg-deb -f "$deb" Version)
dpkg-deb -x "$deb" "$out/root"
newest=$(gzip -dc "$out/root/usr/share/doc/alakzat/changelog.gz" | sed -n 1p)
changelog=$(sed -n 's/^alakzat (\([^)]*\)).*/\1/p' <<<"$newest")
[[ $changelog == "$version" ]] || fail "the changelog's newest entry is $changelog, the package $version"
(. /etc/os-release && if [[ $ID == debian && $VERSION_ID =~ ^[0-9]+$ ]]; then
   [[ $version == *"~deb$VERSION_ID" ]] || fail "version $version is not Debian $VERSION_ID's build (~deb$VERSION_ID)"
   [[ $newest == *") $VERSION_CODENAME; "* ]] || fail "the changelog's newest entry is not for $VERSION_CODENAME: $newest"
 fi)
for program in alakzat-poli alakzat-tipus; do
  release=$(grep -o '<release version="[^"]*"' "$out/root/usr/share/metainfo/$program.metainfo.xml" | head -1 | cut -d'"' -f2)
  [[ $release == "${version%~deb*}" ]] || fail "$program's metadata names release $release, the package $version"
done

# The programs as shipped (stripped): stack protector, fortified functions,
# PIE, RELRO and immediate binding, and the marks of the processor's branch
# checks (x86's CET, AArch64's BTI and PAC) as far as a program of this
# system can have them: a program has the mark only when each object it
# links has it, the C library's start files too, and those of Debian 12 and
# 13 have none. Then the build's own objects must have it instead.
# hardening-check looks for CET as "control flow integrity" and for AArch64's
# mark as "branch protection" (Debian 13's, on every architecture).
case $hardened in
  full) unchecked=() ;;
  unfortified) unchecked=(--nofortify) ;;
  none) ;;
  *) fail "hardened is full, unfortified or none, not $hardened" ;;
esac
case $(uname -m) in
  x86_64 | i?86) mark="x86 feature: IBT, SHSTK" option=--nocfprotection other=--nobranchprotection ;;
  aarch64) mark="AArch64 feature: BTI, PAC" option=--nobranchprotection other=--nocfprotection ;;
  *) mark="" option="" other="--nocfprotection --nobranchprotection" ;;
esac
[[ $(hardening-check --help 2>&1) == *--nobranchprotection* ]] || other=${other//--nobranchprotection/}
if [[ $hardened != none ]]; then
  unchecked+=($other)
  compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
  if [[ -n $mark && $(readelf -n "$("$compiler" -print-file-name=Scrt1.o)") != *"$mark"* ]]; then
    unchecked+=("$option")
    for program in alakzat-poli alakzat-tipus; do
      object=$(find "$build/programs/$program" -name '*.o' -print -quit)
      [[ -n $object ]] || fail "no object file of $program in $build/programs/$program"
      [[ $(readelf -n "$object") == *"$mark"* ]] || fail "$program's code has no mark of $mark: ${object#"$build"/}"
    done
  fi
  for program in alakzat-poli alakzat-tipus; do
    hardening-check "${unchecked[@]}" "$out/root/usr/bin/$program" >"$out/hardening" ||
      { cat "$out/hardening"; fail "$program is not hardened"; }
  done
fi

# lintian's errors (E:) and warnings (W:) fail, and so does any hardening-*
# tag (given as information) of what the build hardens; the rest of its
# information (I:) and pedantic notes (P:) are shown.
report=$(lintian --tag-display-limit 0 --display-info --pedantic "$deb" 2>&1 |
         { grep -v '^running with root privileges' || true; })
[[ -z $report ]] || echo "$report"
# lintian validates the AppStream metadata itself, with nothing let pass:
# its warning stands when the metadata fails with what the project lets
# pass too (tests/support/appstream.sh).
source "$(dirname "$0")/../support/appstream.sh"
validation=appstream-metadata-validation-failed
if grep -q "^W: [^ ]*: $validation " <<<"$report"; then
  metainfo=("$out/root/usr/share/metainfo/"*.xml)
  appstreamcli validate-tree --no-net --override="$(appstream_overrides "${metainfo[@]}")" "$out/root" ||
    fail "the package's AppStream metadata is not valid"
  report=$(grep -v "^W: [^ ]*: $validation " <<<"$report" || true)
fi
! grep -q '^[EW]: ' <<<"$report" || fail "lintian reports errors or warnings"
tags=$(grep -oE '^[A-Z]: [^ ]+: hardening-[a-z-]+' <<<"$report" | cut -d' ' -f3 | sort -u || true)
case $hardened in
  unfortified) tags=$(grep -vx hardening-no-fortify-functions <<<"$tags" || true) ;;
  none) tags="" ;;
esac
[[ -z $tags ]] || fail "lintian finds the programs not hardened: ${tags//$'\n'/ }"
echo "$(basename "$deb"): Depends: $depends"

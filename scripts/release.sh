#!/usr/bin/env bash
# make release: builds everything of the commit checked out, from scratch,
# and writes build/release/alakzat-<version>/: the Debian package (the
# build for the Debian release that makes it, alakzat_<version>~deb<N>), the
# Windows installer and zip, the web site and the sources as archives, NEWS,
# the build record (alakzat-<version>.buildinfo: the commit and the exact
# versions of the packages that built it, scripts/buildinfo.sh), and
# SHA256SUMS over them. The same commit gives the same bytes wherever it
# is checked out and whoever builds it (make check-reproducible):
# - every time stamp is the commit's (SOURCE_DATE_EPOCH): the programs' link
#   times, the packages' and the archives' file times;
# - the release presets keep the build's paths out of the programs;
# - cpack runs under umask 022 and TZ=UTC, as the packages' modes and the
#   zip's (local) times would otherwise follow the builder's.
# ALAKZAT_HOMEPAGE is the project's public home, for the AppStream metadata
# (empty: none). Signs the Windows programs when ALAKZAT_SIGN_CERT and
# ALAKZAT_SIGN_KEY are set (scripts/sign-windows.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
fail() { echo "release: $*" >&2; exit 1; }

git rev-parse --verify --quiet HEAD >/dev/null || fail "not a git checkout: a release is made of a commit"
if [[ -n $(git status --porcelain --untracked-files=no) ]]; then
  fail "the checkout has changes that are not committed; a release is made of a commit"
fi
commit=$(git rev-parse HEAD)
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH

# Signing, said before anything is built.
if [[ -n ${ALAKZAT_SIGN_CERT:-} && -n ${ALAKZAT_SIGN_KEY:-} ]]; then
  for setting in ALAKZAT_SIGN_CERT ALAKZAT_SIGN_KEY; do
    [[ ${!setting} == pkcs11:* || -r ${!setting} ]] || fail "$setting names no file that can be read"
  done
  echo "release: signing the Windows programs, the installer and its uninstaller"
elif [[ -n ${ALAKZAT_SIGN_CERT:-}${ALAKZAT_SIGN_KEY:-} ]]; then
  fail "signing needs both ALAKZAT_SIGN_CERT and ALAKZAT_SIGN_KEY; only one is set"
else
  echo "release: not signing the Windows programs: ALAKZAT_SIGN_CERT and ALAKZAT_SIGN_KEY are not set"
fi

scripts/setup.sh release

jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
release=$root/build/release
rm -rf "$release"
for part in linux windows web; do
  echo "release: building $part"
  cmake --preset "release-$part" -DALAKZAT_HOMEPAGE="${ALAKZAT_HOMEPAGE:-}" >/dev/null
  cmake --build --preset "release-$part" --parallel "$jobs" >"$release/$part.log" 2>&1 ||
    { tail -n 40 "$release/$part.log" >&2; fail "the $part build failed (all of it in build/release/$part.log)"; }
done
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$release/linux/CPackConfig.cmake")
[[ -n $version ]] || fail "no version in build/release/linux/CPackConfig.cmake"
# The Debian package's: the version as built for this Debian release (cmake/ReleaseInfo.cmake).
deb_version=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_VERSION "\(.*\)")$/\1/p' "$release/linux/CPackConfig.cmake")
name=alakzat-$version
# Put together apart and renamed once whole: a release folder is never
# missing a file or holding part of one.
out=$release/incomplete/$name
mkdir -p "$out" "$release/packages"

for part in linux windows; do
  echo "release: packaging $part"
  (umask 022 && cd "$release/$part" && TZ=UTC cpack -B "$release/packages/$part") >"$release/$part-cpack.log" 2>&1 ||
    { cat "$release/$part-cpack.log" >&2; fail "cpack failed for $part"; }
done
packages=(
  "$release/packages/linux/alakzat_${deb_version:-$version}_amd64.deb"
  "$release/packages/windows/$name-windows-x64.exe"
  "$release/packages/windows/$name-windows-x64.zip"
)
for package in "${packages[@]}"; do
  [[ -f $package ]] || fail "cpack made no $(basename "$package")"
  install -m 644 "$package" "$out/"
done

# The site as a host unpacks it: alakzat-<version>-web/, folders rwxr-xr-x,
# files rw-r--r--, owned by root, every time the commit's.
site=$release/packages/$name-web
cp -R "$release/web/site" "$site"
find "$site" -type d -exec chmod 755 {} +
find "$site" -type f -exec chmod 644 {} +
tar --create --format=gnu --sort=name --owner=0 --group=0 --numeric-owner \
    --mtime="@$SOURCE_DATE_EPOCH" --directory "$release/packages" "$name-web" | gzip -9n >"$out/$name-web.tar.gz"

# The sources: what git holds of the commit, never the build tree.
git -c tar.umask=022 -c core.autocrlf=false archive --format=tar --prefix="$name/" "$commit" | gzip -9n >"$out/$name.tar.gz"
install -m 644 NEWS "$out/NEWS"
scripts/buildinfo.sh "$release" "$version" "$commit" >"$release/incomplete/$name.buildinfo" ||
  fail "the build record could not be written"
install -m 644 "$release/incomplete/$name.buildinfo" "$out/"

# The sums in the release folder alone: beside it in build/release lie the
# builds, which they do not cover.
files=$(cd "$out" && find . -maxdepth 1 -type f -printf '%f\n' | LC_ALL=C sort)
(cd "$out" && xargs sha256sum -- <<<"$files" >SHA256SUMS && chmod 644 SHA256SUMS &&
  sha256sum --check --quiet --strict SHA256SUMS) || fail "SHA256SUMS does not check"
mv "$out" "$release/$name"
rm -rf "$release/incomplete"
out=$release/$name
echo "release: build/release/$name/ (commit $commit)"
(cd "$out" && cat SHA256SUMS)

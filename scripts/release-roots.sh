#!/usr/bin/env bash
# make releases: the release of the commit made in a pristine root of each
# Debian release named (scripts/pristine-debian.sh), one after the other,
# and each root's release folder copied to
# build/releases/<release>/alakzat-<version>/. Each folder's Debian package
# is the one for its release (alakzat_<version>~deb12_amd64.deb from
# bookworm, ~deb13 from trixie); its Windows and web parts are built with
# that release's compilers, as its build record says.
# Needs root, as pristine roots do; commit first: the roots clone the commit.
#   scripts/release-roots.sh [RELEASE...]   (default: bookworm trixie)
set -euo pipefail
cd "$(dirname "$0")/.."
fail() { echo "releases: $*" >&2; exit 1; }
(($#)) || set -- bookworm trixie
[[ -z $(git status --porcelain --untracked-files=no) ]] ||
  fail "the checkout has changes that are not committed; the roots would make a release of the commit without them"

work=$(mktemp -d "${PRISTINE_WORK:-/var/tmp}/alakzat-releases.XXXXXX")
trap 'rm -rf "$work"' EXIT
for release in "$@"; do
  mkdir "$work/$release"
  # The roots' environment is bare: the number of build jobs, when given, is passed in.
  PRISTINE_WORK=$work/$release scripts/pristine-debian.sh --keep "$release" \
    env ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL} make release ||
    fail "make release failed in the $release root"
  made=$(find "$work/$release"/*/upper/root/alakzat/build/release -mindepth 1 -maxdepth 1 -type d -name 'alakzat-*')
  [[ -n $made && -f $made/SHA256SUMS ]] || fail "the $release root left no release folder"
  rm -rf "build/releases/$release"
  mkdir -p "build/releases/$release"
  cp -R "$made" "build/releases/$release/"
  rm -rf "${work:?}/$release"
  echo "releases: build/releases/$release/$(basename "$made")/"
done

#!/usr/bin/env bash
# Runs a command in a clean clone of this checkout's commit, inside a
# pristine Debian root of the given release: what a newcomer's first shell
# on a new machine has, and nothing of this one's.
#   scripts/pristine-debian.sh [--keep] RELEASE COMMAND...
#   e.g. scripts/pristine-debian.sh trixie make test
# RELEASE is a Debian code name (bookworm, trixie, ...). The root is
# debootstrap's minbase plus what a new machine ships (NEW_MACHINE below),
# from this machine's own Debian archive; it is made once, in
# $PRISTINE_CACHE/RELEASE-base (default /var/cache/alakzat-pristine), and
# each run works on a throw-away overlay of it, so every run starts from
# the same untouched root. The clone sits in root's home, of mode 0700 as
# a new user's home is, and the command runs there with nothing in its
# environment but PATH, HOME and CI, in namespaces of its own: when it
# ends, every process it left behind ends with it and its mounts go.
# --keep leaves the overlay's changes in the run folder it names. The .debs
# that apt downloads are kept between runs in $PRISTINE_CACHE/RELEASE-debs
# (the same files the archive serves; nothing is installed from them that
# apt would not install anyway), so a second run spends no time on the
# network for them; PRISTINE_KEEP_DEBS=0 downloads everything every time.
# Needs root (debootstrap, mounts, chroot).
set -euo pipefail

keep=
if [[ ${1:-} == --keep ]]; then keep=1; shift; fi
if (($# < 2)); then
  echo "usage: scripts/pristine-debian.sh [--keep] RELEASE COMMAND..." >&2
  exit 2
fi
release=$1
shift
if [[ ! $release =~ ^[a-z]+$ ]]; then
  echo "pristine-debian: RELEASE must be a Debian code name such as bookworm or trixie, not '$release'" >&2
  exit 2
fi
if [[ $(id -u) -ne 0 ]]; then
  echo "pristine-debian: needs root (debootstrap, mounts and chroot); run it with sudo" >&2
  exit 1
fi

repo=$(cd "$(dirname "$0")/.." && pwd)
commit=$(git -C "$repo" rev-parse HEAD)
cache=${PRISTINE_CACHE:-/var/cache/alakzat-pristine}
base=$cache/$release-base

# What a new machine ships beside minbase: the compilers, CMake,
# GoogleTest, git, make, Python and the CA certificates.
NEW_MACHINE=g++,clang,cmake,make,git,python3,ca-certificates,libgtest-dev,libgmock-dev,googletest

# This machine's Debian archive and its security archive, as apt has them
# (deb822 sources or the one-line form), else Debian's own.
archive_uri() {
  local suffix=$1
  cat /etc/apt/sources.list.d/*.sources /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    grep -oE 'https?://[^ ]+/debian'"$suffix"'/?( |$)' | head -n 1 | tr -d ' ' | sed 's:/$::' || true
}
mirror=$(archive_uri "")
mirror=${mirror:-http://deb.debian.org/debian}
security=$(archive_uri -security)
security=${security:-http://deb.debian.org/debian-security}

if ! command -v debootstrap >/dev/null; then
  echo "pristine-debian: installing debootstrap"
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq debootstrap >/dev/null
fi

# The base root: made whole in a folder of its own, then renamed, so an
# interrupted debootstrap never leaves a half root to be taken for a whole
# one; made again when the list of what a new machine ships changes.
if [[ ! -f $base/.pristine-packages || $(cat "$base/.pristine-packages") != "$NEW_MACHINE" ]]; then
  mkdir -p "$cache"
  partial=$(mktemp -d "$cache/$release-partial.XXXXXX")
  trap 'rm -rf "$partial"' EXIT
  echo "pristine-debian: making a minbase root of $release from $mirror (once)"
  if ! debootstrap --variant=minbase --include="$NEW_MACHINE" "$release" "$partial" "$mirror" >"$partial.log" 2>&1; then
    tail -n 20 "$partial.log" >&2
    echo "pristine-debian: debootstrap of $release failed (the whole log: $partial.log)" >&2
    exit 1
  fi
  rm -f "$partial.log"
  # A new machine's apt also knows the release's updates and security archive.
  cat >"$partial/etc/apt/sources.list" <<EOF
deb $mirror $release main
deb $mirror $release-updates main
deb $security $release-security main
EOF
  rm -rf "$partial/var/cache/apt/archives/"*.deb
  echo "$NEW_MACHINE" >"$partial/.pristine-packages"
  rm -rf "$base"
  mv "$partial" "$base"
  trap - EXIT
fi

run=$(mktemp -d "${PRISTINE_WORK:-/var/tmp}/alakzat-pristine-$release.XXXXXX")
mkdir "$run/upper" "$run/work" "$run/root"
# The kept .debs go in as hard links in the overlay's own layer, so that
# runs side by side share no apt lock, and what a run downloaded comes back.
debs=
if [[ ${PRISTINE_KEEP_DEBS:-1} != 0 ]]; then
  debs=$cache/$release-debs
  mkdir -p "$debs" "$run/upper/var/cache/apt/archives" "$run/upper/etc/apt/apt.conf.d"
  find "$debs" -maxdepth 1 -name '*.deb' -exec ln -t "$run/upper/var/cache/apt/archives" {} + 2>/dev/null ||
    find "$debs" -maxdepth 1 -name '*.deb' -exec cp -t "$run/upper/var/cache/apt/archives" {} +
  # apt removes what it downloaded once installed, unless told to keep it.
  echo 'Binary::apt::APT::Keep-Downloaded-Packages "true";' >"$run/upper/etc/apt/apt.conf.d/10keep-debs"
fi
cleanup() {
  if [[ -n $debs ]]; then
    find "$run/upper/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -exec cp -n -l -t "$debs" {} + 2>/dev/null || true
  fi
  [[ -n $keep ]] || rm -rf "$run"
}
trap cleanup EXIT

# The clean clone: the commit alone, no work tree changes, no build folder.
git clone --quiet --no-hardlinks "$repo" "$run/clone"
git -C "$run/clone" checkout --quiet --detach "$commit"

echo "pristine-debian: $release, commit ${commit:0:12}, in $run: $*"
status=0
unshare --mount --pid --ipc --fork --propagation private /bin/bash -euo pipefail -c '
  base=$1 run=$2
  shift 2
  root=$run/root
  mount -t overlay overlay -o "lowerdir=$base,upperdir=$run/upper,workdir=$run/work" "$root"
  mount -t proc proc "$root/proc"
  mount -t sysfs sysfs "$root/sys"
  mount --rbind /dev "$root/dev"
  mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
  mount -t tmpfs -o mode=755 tmpfs "$root/run"
  mkdir -p "$root/run/lock" && chmod 1777 "$root/run/lock"
  cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
  # debootstrap of Debian 12 writes no /etc/hosts, which the Debian installer
  # does: without it, localhost names no address.
  if [[ ! -s $root/etc/hosts ]]; then
    printf "127.0.0.1\tlocalhost\n::1\tlocalhost ip6-localhost ip6-loopback\nff02::1\tip6-allnodes\nff02::2\tip6-allrouters\n" >"$root/etc/hosts"
  fi
  # The network this machine is on may vouch for its own certificates (a
  # proxy of the site): its authorities, and npm told of them, as here.
  if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
    cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
    chroot "$root" update-ca-certificates >/dev/null 2>&1
  fi
  for npmrc in /etc/npmrc /usr/etc/npmrc; do
    if [[ -f $npmrc ]]; then mkdir -p "$root${npmrc%/*}"; cp "$npmrc" "$root$npmrc"; fi
  done
  chmod 0700 "$root/root"
  mv "$run/clone" "$root/root/alakzat"
  exec env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root ${CI+CI="$CI"} \
    chroot "$root" /bin/bash -c "cd /root/alakzat && exec \"\$@\"" command "$@"
' pristine "$base" "$run" "$@" || status=$?
[[ -z $keep ]] || echo "pristine-debian: what the run changed in the root is kept in $run/upper"
echo "pristine-debian: $release: '$*' exited with $status"
exit "$status"

#!/usr/bin/env bash
# make check-reproducible: the release of the commit checked out, made twice
# at once in two fresh clones at different paths (one in build/, one in the
# temporary folder), each under its own umask, time zone and locale, the
# second one three days later by its clock (faketime) and on a file system
# that lists every folder in the reverse order (disorderfs, through FUSE),
# and both signed with the same throw-away key made here. Every file of the
# two releases, SHA256SUMS and the build record included, must be the same.
# Changes not committed are in neither.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
fail() { echo "check-reproducible: $*" >&2; exit 1; }

if ! commit=$(git rev-parse --verify --quiet HEAD); then
  echo "check-reproducible: skipped: not a git checkout, and a release is made of a commit"
  exit 0
fi
[[ -z $(git status --porcelain --untracked-files=no) ]] ||
  echo "check-reproducible: checks commit $commit; the changes not committed are not in it"
scripts/setup.sh reproducible

work=$root/build/reproducible
rm -rf "$work"
mkdir -p "$work"
other=$(mktemp -d "${TMPDIR:-/tmp}/alakzat-reproducible.XXXXXX")
keep=""
# The second clone lies in $other/files and is built through the view of it
# that disorderfs gives at $other/the: the same files, each folder listed
# backwards from the order the disk lists it in.
mounted=""
finish() {
  [[ -z $mounted ]] || fusermount3 -u "$other/the" || umount "$other/the" || true
  [[ -n $keep ]] || rm -rf "$other" "$work"
}
trap finish EXIT

first=$work/first/alakzat
second_files=$other/files/second/clone/alakzat-$commit
second=$other/the/second/clone/alakzat-$commit
for clone in "$first" "$second_files"; do
  git clone --quiet --shared --no-checkout "$root" "$clone"
  git -C "$clone" checkout --quiet --detach "$commit"
  # The npm packages that the set-up installed here, where the clone's lock
  # pins the same: linked, not fetched again.
  for folder in web tests; do
    installed=$root/$folder/node_modules
    if cmp -s "$installed/.installed-lock.json" "$clone/$folder/package-lock.json"; then
      cp -al "$installed" "$clone/$folder/node_modules" 2>/dev/null || cp -a "$installed" "$clone/$folder/node_modules"
    fi
  done
done
mkdir "$other/the"
disorderfs --quiet --reverse-dirents=yes "$other/files" "$other/the" ||
  fail "disorderfs could not mount a file system of reversed listings (it needs FUSE: /dev/fuse and fuse3)"
mounted=1
[[ $(ls -f "$second" | head -n 3) != $(ls -f "$second_files" | head -n 3) ]] ||
  fail "disorderfs lists $second as the disk does"

# A throw-away certificate and key, as a real one would be given.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=alakzat reproducibility check" \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
export ALAKZAT_SIGN_CERT=$work/cert.pem ALAKZAT_SIGN_KEY=$work/key.pem

# Half the build jobs each.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
half=$((jobs > 1 ? jobs / 2 : 1))
(cd "$first" && umask 022 && TZ=UTC LC_ALL=C.UTF-8 CMAKE_BUILD_PARALLEL_LEVEL=$half scripts/release.sh) \
  >"$work/first.log" 2>&1 &
first_job=$!
(cd "$second" && umask 002 && TZ='<+1345>-13:45' LC_ALL=hu_HU.UTF-8 CMAKE_BUILD_PARALLEL_LEVEL=$half \
   faketime -f +3d scripts/release.sh) \
  >"$work/second.log" 2>&1 &
second_job=$!
status=0
wait $first_job || { status=1; tail -n 30 "$work/first.log" >&2; }
wait $second_job || { status=1; tail -n 30 "$work/second.log" >&2; }
if ((status)); then keep=1; fail "a release failed (logs in build/reproducible, the second clone in $second_files)"; fi

a=$(find "$first/build/release" -mindepth 1 -maxdepth 1 -type d -name 'alakzat-*')
b=$second/build/release/$(basename "$a")
[[ -d $a && -d $b ]] || { keep=1; fail "no release folder in one of the clones"; }
list_a=$(cd "$a" && find . -type f | LC_ALL=C sort)
list_b=$(cd "$b" && find . -type f | LC_ALL=C sort)
if [[ $list_a != "$list_b" ]]; then
  keep=1
  fail "the releases hold other files:"$'\n'"$(diff <(echo "$list_a") <(echo "$list_b") || true)"
fi
differ=()
while IFS= read -r file; do
  cmp -s "$a/$file" "$b/$file" || differ+=("${file#./}")
done <<<"$list_a"
if ((${#differ[@]})); then
  keep=1
  fail "not the same bytes in the two clones: ${differ[*]} (releases kept in $a and $second_files/${b#"$second"/})"
fi
# The programs as linked, before strip takes their debugging information
# away: no path of either clone in it.
for program in linux/programs/alakzat-poli/alakzat-poli linux/programs/alakzat-tipus/alakzat-tipus \
               windows/programs/alakzat-poli/alakzat-poli.exe windows/programs/alakzat-tipus/alakzat-tipus.exe; do
  cmp -s "$first/build/release/$program" "$second/build/release/$program" ||
    { keep=1; fail "$program is not the same in the two clones"; }
done
grep -q '^release: signing' "$work/first.log" || fail "the releases were not signed"

# The build record: the commit and its time, the packages that reach the
# bytes, and no path of either clone.
record=$(find "$a" -maxdepth 1 -name 'alakzat-*.buildinfo')
[[ -n $record ]] || { keep=1; fail "the release has no build record"; }
grep -qx "Commit: $commit" "$record" || fail "the build record names another commit"
grep -qx "Source-Date-Epoch: $(git log -1 --format=%ct "$commit")" "$record" ||
  fail "the build record names another SOURCE_DATE_EPOCH"
# The compilers by the packages of the files that CMake found (g++-12 in
# Debian 12, g++-14-x86-64-linux-gnu in 13).
compilers=()
for part in linux windows; do
  compiler=$(sed -n 's/^set(CMAKE_CXX_COMPILER "\(.*\)")$/\1/p' "$first/build/release/$part"/CMakeFiles/*/CMakeCXXCompiler.cmake | head -1)
  owner=$(dpkg-query -S "$(realpath "$compiler")" 2>/dev/null | cut -d: -f1 | head -1) ||
    fail "no Debian package has the $part build's compiler $compiler"
  [[ -n $owner ]] || fail "no Debian package has the $part build's compiler $compiler"
  compilers+=("$owner")
done
for package in "${compilers[@]}" binutils libc6-dev qt6-base-dev binutils-mingw-w64-x86-64 \
               mingw-w64-x86-64-dev nsis emscripten nodejs google-closure-compiler; do
  grep -q "^ $package (= " "$record" || fail "the build record lacks $package"
done
for trace in "$root" "$work" "$other"; do
  ! grep -qF "$trace" "$record" || fail "the build record names $trace"
done
# Beside the release folder, no list of sums that fails its own check.
for clone in "$first" "$second"; do
  while IFS= read -r sums; do
    (cd "$(dirname "$sums")" && sha256sum --check --quiet --strict SHA256SUMS) ||
      fail "${sums#"$clone"/} does not check"
  done < <(find "$clone/build/release" -maxdepth 2 -name SHA256SUMS)
done
echo "check-reproducible: the release of $commit is the same in both clones, signed, and so are the programs with their debugging information:"
sed 's/^/  /' "$a/SHA256SUMS"

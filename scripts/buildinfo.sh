#!/usr/bin/env bash
# The build record of a release, alakzat-<version>.buildinfo, on standard
# output: the commit, its SOURCE_DATE_EPOCH, and the exact version of every
# Debian package that reached the release's bytes, found from what the three
# builds read:
# - their compilers, linkers and archivers (the build folders' CMake
#   caches), the programs each compiler runs (cc1plus, as, ld), and those
#   that make release and cpack run (NSIS, strip, gzip, git, the icons'
#   and the site's tools, osslsigncode), with the libraries each one loads;
# - every header the compilers read (their dependency files);
# - every library on the link lines, and those the compilers link in
#   unnamed (their start files, run-times and import libraries);
# and the npm packages of the browser build (the closure compiler), with the
# SHA-256 of each npm lock. It names no path, host, user or time, so the
# same commit built on the same packages gives the same record.
#   buildinfo.sh BUILD VERSION COMMIT   (BUILD: build/release, as make release leaves it)
set -euo pipefail
build=$1 version=$2 commit=$3
cd "$(dirname "$0")/.."
root=$PWD
: "${SOURCE_DATE_EPOCH:?make release sets it}"

paths=()
missing=()
tool() { # a command's name or path: the file it runs, or a tool missing
  local found
  if found=$(command -v "$1" 2>/dev/null); then paths+=("$found"); else missing+=("$1"); fi
}
# What CMake found for each part: compilers, archivers, linker, strip.
compiler_setting() { # part, setting
  sed -n "s/^set($2 \"\(.*\)\")\$/\1/p" "$build/$1"/CMakeFiles/*/CMake*Compiler.cmake | head -1
}
for part in linux windows web; do
  while IFS= read -r value; do
    [[ -n $value && $value != *NOTFOUND ]] && tool "$value"
  done < <(sed -n 's/^set(CMAKE_[A-Z]*_COMPILER\(_AR\|_RANLIB\)\? "\(.*\)")$/\2/p' \
             "$build/$part"/CMakeFiles/*/CMake*Compiler.cmake
           sed -n 's/^CMAKE_\(AR\|RANLIB\|LINKER\|STRIP\|OBJCOPY\|OBJDUMP\):[A-Z]*=//p' "$build/$part/CMakeCache.txt")
done
for part in linux windows; do
  cxx=$(compiler_setting "$part" CMAKE_CXX_COMPILER)
  for program in cc1plus collect2 as ld; do
    tool "$("$cxx" -print-prog-name=$program)"
  done
  for library in crt1.o crti.o crtbeginS.o crt2.o crtbegin.o libstdc++.so libstdc++.a libgcc.a libgcc_s.so \
                 libgcc_eh.a libc.so libc_nonshared.a libm.so libssp.a libssp_nonshared.a libpthread.a \
                 libwinpthread.a libmingw32.a libmingwex.a libmsvcrt.a libkernel32.a libuser32.a libgdi32.a \
                 libcomctl32.a libadvapi32.a libshell32.a libole32.a libuuid.a; do
    file=$("$cxx" -print-file-name=$library)
    [[ $file == /* ]] && paths+=("$file")
  done
done
# emscripten's compilers are scripts: the LLVM, binaryen and Node it runs,
# where its own configuration puts them (Debian's names LLVM's tools by
# their version, clang-14 or wasm-ld-19, beside no unversioned name).
emscripten() { # a setting of emscripten's configuration, or nothing
  local value
  value=$(em-config "$1" 2>/dev/null) || return 0
  value=$(tr -d "[]'" <<<"${value%%,*}")  # a list, as Node's setting is: its first word
  [[ $value == None ]] || echo "$value"
}
if command -v em-config >/dev/null; then
  llvm=$(emscripten LLVM_ROOT) llvm_version=$(emscripten LLVM_ADD_VERSION)
  clang_version=$(emscripten CLANG_ADD_VERSION) binaryen=$(emscripten BINARYEN_ROOT) node=$(emscripten NODE_JS)
  for program in clang clang++; do tool "${llvm:-/usr/bin}/$program${clang_version:+-$clang_version}"; done
  for program in wasm-ld llvm-ar llvm-nm llvm-objcopy; do tool "${llvm:-/usr/bin}/$program${llvm_version:+-$llvm_version}"; done
  for program in wasm-opt wasm-metadce; do tool "${binaryen:-/usr}/bin/$program"; done
  tool "${node:-node}"
else
  missing+=(em-config)
fi
for program in python3 /usr/bin/python3 cmake cpack makensis dpkg-shlibdeps perl gzip tar git rsvg-convert icotool \
               brotli pngquant zopflipng osslsigncode openssl; do
  tool $program
done
# A tool that the release runs and this machine lacks would go unrecorded:
# no record, rather than one that leaves it out.
if ((${#missing[@]})); then
  echo "buildinfo: cannot record the release's tools: $(printf '%s\n' "${missing[@]}" | LC_ALL=C sort -u | tr '\n' ' ')not found (scripts/setup.sh release installs them)" >&2
  exit 1
fi

# The libraries each tool loads (its interpreter first, for a script).
tools=("${paths[@]}")
for file in "${tools[@]}"; do
  file=$(realpath -m "$file")
  [[ -f $file ]] || continue
  if [[ $(head -c 2 "$file") == '#!' ]]; then
    read -r interpreter _ < <(head -n 1 "$file" | cut -c 3-)
    [[ $interpreter == */env ]] && interpreter=$(head -n 1 "$file" | awk '{print $2}')
    tool "$interpreter"
    file=$(command -v "$interpreter" || true)
    [[ -n $file ]] || continue
    file=$(realpath "$file")
  fi
  [[ $(head -c 4 "$file" | od -An -c | tr -d ' ') == '177ELF' ]] || continue
  while read -r library; do paths+=("$library"); done < <(env -u LD_PRELOAD ldd "$file" 2>/dev/null | grep -o '/[^ ]*' || true)
done

# The headers the compilers read, and the libraries on the link lines.
while IFS= read -r file; do paths+=("$file"); done < <(
  find "$build/linux/" "$build/windows/" "$build/web/" -name '*.d' -path '*/CMakeFiles/*' -exec cat {} + |
    tr ' \\' '\n\n' | grep '^/' | grep -vF "$root/" | LC_ALL=C sort -u)
while IFS= read -r file; do [[ -e $file ]] && paths+=("$file"); done < <(
  find "$build/linux/" "$build/windows/" "$build/web/" -name link.txt -exec cat {} + |
    tr ' ' '\n' | grep '^/' | grep -vF "$root/" | LC_ALL=C sort -u)

# Debian's packages of them. dpkg knows a file by the path its package
# ships it at: /lib or /usr/lib, a link's or its target's.
forms() { # a file's paths, as dpkg may know it
  local form
  for form in "$1" "$(realpath -m "$1")"; do
    echo "$form"
    case $form in /usr/*) echo "${form#/usr}" ;; *) echo "/usr$form" ;; esac
  done
}
declare -A owners=()
while IFS= read -r line; do
  owners[/${line#*: /}]=${line%%: /*}
done < <(for file in "${paths[@]}"; do forms "$file"; done | LC_ALL=C sort -u |
         xargs -d '\n' dpkg-query -S -- 2>/dev/null | grep -v '^diversion by' || true)
packages=$(printf '%s\n' "${owners[@]}" | tr ',' '\n' | tr -d ' ' | LC_ALL=C sort -u)
[[ -n $packages ]] || { echo "buildinfo: no Debian package found for the build's tools" >&2; exit 1; }
# Tools that no package installed (a Python of one's own on PATH, say):
# named, as the record cannot pin them.
foreign=()
for file in "${tools[@]}"; do
  owned=""
  while IFS= read -r form; do [[ -n ${owners[$form]:-} ]] && owned=1; done < <(forms "$file")
  [[ -n $owned ]] || foreign+=("$(basename "$file")")
done

. /etc/os-release
echo "Format: alakzat-buildinfo 1"
echo "Source: alakzat"
echo "Version: $version"
echo "Commit: $commit"
echo "Source-Date-Epoch: $SOURCE_DATE_EPOCH"
echo "Build-Architecture: $(dpkg --print-architecture)"
echo "Build-Distribution: $ID $VERSION_ID${VERSION_CODENAME:+ ($VERSION_CODENAME)}"
echo "Installed-Build-Depends:"
# shellcheck disable=SC2086 # one package a word
dpkg-query -W -f='${Package}:${Architecture} ${Version}\n' $packages |
  awk -v native="$(dpkg --print-architecture)" '{
      split($1, name, ":")
      print " " ((name[2] == native || name[2] == "all") ? name[1] : $1) " (= " $2 ")"
    }' | LC_ALL=C sort -u | sed '$!s/$/,/'
if ((${#foreign[@]})); then
  echo "Tools-Not-From-Debian: $(printf '%s\n' "${foreign[@]}" | LC_ALL=C sort -u | tr '\n' ' ' | sed 's/ $//')"
fi
echo "Npm-Lock-Sha256:"
for lock in web/package-lock.json tests/package-lock.json; do
  [[ -f $lock ]] && echo " $(sha256sum "$lock" | cut -d' ' -f1) $lock"
done
echo "Npm-Installed-Web:"
node -e '
  const installed = require(process.argv[1]).packages;
  const lines = Object.keys(installed).filter(key => key).sort()
    .map(key => ` ${key.replace(/^(.*\/)?node_modules\//, "")} (= ${installed[key].version})`);
  console.log(lines.join(",\n"));' "$root/web/node_modules/.package-lock.json"

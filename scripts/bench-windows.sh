#!/usr/bin/env bash
# make bench's Windows part: each Windows program's start-up under Wine
# against the floor, the same window written directly in Win32
# (bench/win32_floor.cpp), in the same run. Times until the window is mapped
# and until its first frame reaches the X server, watched from the X server
# by startup-bench (built by bench.sh in build/bench): Wine draws a window
# into a surface of its own and hands it to X once the program has painted
# and waits for input, so the first drawing is the first whole frame.
# The programs are timed as users get them: the .exe files of the zip that
# cpack makes, stripped of their debugging information; the floor stripped
# the same way. Goal: drawn and memory within 1.05 times the floor's.
#   bench-windows.sh STARTUP_BENCH RUNS
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/numbers.sh"
if (($# != 2)); then
  echo "usage: bench-windows.sh STARTUP_BENCH RUNS" >&2
  exit 2
fi
startup_bench=$1 runs=$2
check_number bench-windows RUNS "$runs" 1 10000
build=build/windows
# A prefix of its own: the tests' runs do not share its server or its display.
prefix=$(realpath -m "$build/wine-bench")

echo "bench: building the Windows programs in $build"
cmake --preset windows >/dev/null
cmake --build --preset windows >"$build/bench-build.log" 2>&1 || { cat "$build/bench-build.log" >&2; exit 1; }

shipped=$(realpath -m "$build/bench-shipped")
rm -rf "$shipped"
mkdir -p "$shipped"
cpack --config "$build/CPackConfig.cmake" -G ZIP -B "$shipped/package" >"$shipped/cpack.log" 2>&1 ||
  { cat "$shipped/cpack.log" >&2; exit 1; }
zip=$(find "$shipped/package" -maxdepth 1 -name 'alakzat-*-windows-x64.zip')
(cd "$shipped" && cmake -E tar xf "$zip")
folder=$shipped/$(basename "$zip" .zip)
strip=$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$build/CMakeCache.txt")
"$strip" -o "$folder/alakzat-floor.exe" "$build/bench/alakzat-floor.exe"
programs=("$folder/alakzat-poli.exe" "$folder/alakzat-tipus.exe")
echo "bench: the .exe files of $(basename "$zip"), $(du -k "${programs[0]}" | cut -f1) KiB and" \
  "$(du -k "${programs[1]}" | cut -f1) KiB; the floor stripped, $(du -k "$folder/alakzat-floor.exe" | cut -f1) KiB"

# One session for the whole run, which outlives the gaps between start-ups;
# ended at exit.
trap 'WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true' EXIT
WINE_SESSION_LINGER=600 "$here/wine-run.sh" "$prefix"
read -r display _ <"$prefix.display"
echo
DISPLAY=$display "$startup_bench" -g 1.05 -l "$here/wine-run.sh" -l "$prefix" "$runs" "$folder/alakzat-floor.exe" "${programs[@]}"

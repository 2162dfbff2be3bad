#!/usr/bin/env bash
# make bench's Windows part: each Windows program's start-up under Wine
# against the floor, the same window written directly in Win32
# (bench/win32_floor.cpp), in the same run. Times until the window is mapped
# and until its first frame reaches the X server, watched from the X server
# by startup-bench (built by bench.sh in build/bench): Wine draws a window
# into a surface of its own and hands it to X once the program has painted
# and waits for input, so the first drawing is the first whole frame.
#   bench-windows.sh STARTUP_BENCH RUNS
set -euo pipefail
startup_bench=$1 runs=$2
here=$(cd "$(dirname "$0")" && pwd)
build=build/windows
# A prefix of its own: the tests' runs do not share its server or its display.
prefix=$(realpath -m "$build/wine-bench")

echo "bench: building the Windows programs in $build"
cmake --preset windows >/dev/null
cmake --build --preset windows >"$build/bench-build.log" 2>&1 || { cat "$build/bench-build.log" >&2; exit 1; }

programs=()
for program in alakzat-poli alakzat-tipus; do
  exe=$build/programs/$program/$program.exe
  [[ -f "$exe" ]] && programs+=("$exe")
done
if ((${#programs[@]} == 0)); then
  echo "bench: no Windows programs built yet (they need the Win32 forms backend); nothing to time"
  exit 0
fi

# One session for the whole run, which outlives the gaps between start-ups;
# ended at exit.
trap 'WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true' EXIT
WINE_SESSION_LINGER=600 "$here/wine-run.sh" "$prefix"
read -r display _ <"$prefix.display"
echo
DISPLAY=$display "$startup_bench" -l "$here/wine-run.sh" -l "$prefix" "$runs" "$build/bench/alakzat-floor.exe" \
  "${programs[@]}"

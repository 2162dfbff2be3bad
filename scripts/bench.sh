#!/usr/bin/env bash
# make bench: the programs' start-up against the toolkit's floor on a virtual
# X server of its own, then the work behind a click and the conversions, then
# the browser build's page weight and first drawing in headless Chromium,
# and its pages under Lighthouse.
# Builds in Release in build/bench; BENCH_RUNS start-ups of each program,
# and BENCH_COUNTED_RUNS more under callgrind, whose instruction counts hold
# from run to run where times do not (0: none); BENCH_WEB_RUNS,
# BENCH_SHAPED_RUNS and BENCH_LIGHTHOUSE_RUNS loads of each page in its
# three parts, BENCH_WINDOWS_RUNS start-ups of each Windows program.
#   bench.sh                   (make bench, after scripts/setup.sh bench web windows)
#   bench.sh --check-settings  (only checks those counts: the Makefile's, before the set-up)
set -euo pipefail
here=$(dirname "$0")
source "$here/numbers.sh"

# Every count checked before anything is built or run.
runs=${BENCH_RUNS:-41}
counted_runs=${BENCH_COUNTED_RUNS:-3}
web_runs=${BENCH_WEB_RUNS:-21}
shaped_runs=${BENCH_SHAPED_RUNS:-11}
lighthouse_runs=${BENCH_LIGHTHOUSE_RUNS:-3}
windows_runs=${BENCH_WINDOWS_RUNS:-21}
check_number bench BENCH_RUNS "$runs" 1 10000
check_number bench BENCH_COUNTED_RUNS "$counted_runs" 0 10000
check_number bench BENCH_WEB_RUNS "$web_runs" 1 10000
check_number bench BENCH_SHAPED_RUNS "$shaped_runs" 1 10000
check_number bench BENCH_LIGHTHOUSE_RUNS "$lighthouse_runs" 1 10000
check_number bench BENCH_WINDOWS_RUNS "$windows_runs" 1 10000
[[ ${1:-} == --check-settings ]] && exit 0

build=build/bench
source "$here/virtual-display.sh"
work=$(mktemp -d)
xvfb=""
trap '[[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT

# -O2 as Debian builds its packages; GCC 12's -O3 warns, wrongly, about the
# strings of the window definition, and warnings are errors.
echo "bench: building in $build"
if ! { cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
         -DALAKZAT_WERROR=ON -DALAKZAT_TESTS=OFF &&
       cmake --build "$build" -j"$(nproc)" --target alakzat-poli alakzat-tipus alakzat-floor startup-bench \
         conversions-bench alakzat-poli-clicks-bench alakzat-tipus-clicks-bench; } >"$work/build.log" 2>&1; then
  cat "$work/build.log" >&2
  exit 1
fi

launch_virtual_display 1024x768
xvfb=$virtual_display_pid

# The same environment for every program measured.
mkdir -m 700 "$work/runtime"
echo
env -u QT_QPA_PLATFORM DISPLAY="$virtual_display" XDG_RUNTIME_DIR="$work/runtime" \
  "$build/bench/startup-bench" -c "$counted_runs" "$runs" "$build/bench/alakzat-floor" \
  "$build/programs/alakzat-poli/alakzat-poli" "$build/programs/alakzat-tipus/alakzat-tipus"

for program in alakzat-poli alakzat-tipus; do
  echo
  XDG_RUNTIME_DIR="$work/runtime" "$build/bench/$program-clicks-bench"
done
echo
"$build/bench/conversions-bench"

# The browser build, as make web builds it: its pages' weight and their
# first drawing in headless Chromium against the window as static HTML.
echo
echo "bench: building the browser build in build/web"
if ! { cmake --preset web && cmake --build --preset web; } >"$work/web-build.log" 2>&1; then
  cat "$work/web-build.log" >&2
  exit 1
fi
bench/web/first_drawing.py build/web/site "$web_runs"
# The same pages on a slow phone network the server shapes: until the
# first field takes text, against the floor's first drawing.
echo
bench/web/shaped_network.py build/web/site "$shaped_runs"
# The same pages from outside: Lighthouse, mobile and desktop, against each
# page's floor, through make serve's server.
echo
# A page past its weight fails the bench, once the rest has run.
heavy=0
bench/web/lighthouse.py build/web/site "$lighthouse_runs" || heavy=1

# The Windows programs under Wine against the same window written directly
# in Win32.
echo
scripts/bench-windows.sh "$build/bench/startup-bench" "$windows_runs"
if ((heavy)); then
  echo "bench: a page weighs more than it may (bench/web/lighthouse.py)" >&2
  exit 1
fi

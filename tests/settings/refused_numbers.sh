#!/usr/bin/env bash
# Every count, time and port that the benchmarks and the scripts take from
# their command line or the environment, given 0, -1 and a text: each is
# refused before anything starts, with one line naming the setting and what
# it accepts, and status 2; where 0 is allowed, it gets through. Nothing is
# built, installed or measured here: make runs with -n, so that a check that
# let a value through would print the recipe's steps, not run them.
#   refused_numbers.sh SOURCE_DIR STARTUP_BENCH ROBUSTNESS_TESTS
set -uo pipefail
source=$1 startup_bench=$2 robustness=$3
cd "$source" || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $1"
  sed 's/^/  | /' "$work/out" "$work/err"
  failures=$((failures + 1))
}

# refused LINE COMMAND...: status 2, nothing on stdout, LINE alone on stderr
# (make's own frame, "Makefile:N: *** ...  Stop.", read as "make: ...").
refused() {
  local line=$1 status=0
  shift
  "$@" >"$work/out" 2>"$work/err" </dev/null || status=$?
  local said
  said=$(sed -E 's/^Makefile:[0-9]+: \*\*\* (.*)\.  Stop\.$/make: \1/' "$work/err")
  if ((status != 2)) || [[ -s $work/out || $said != "$line" ]]; then
    fail "$* ended with $status; expected status 2 and: $line"
  fi
}

# A whole-number setting given 0 (unless it is the least allowed), -1 and
# a text. What the line says depends on the value alone.
#   each_bad WHO SETTING LEAST MOST COMMAND... (VALUE in it stands for the value)
each_bad() {
  local who=$1 setting=$2 least=$3 most=$4
  shift 4
  local values=(-1 12abc)
  ((least > 0)) && values=(0 "${values[@]}")
  for value in "${values[@]}"; do
    refused "$who: $setting must be a whole number from $least to $most, not '$value'" "${@//VALUE/$value}"
  done
}

# make, as `make fuzz FUZZ_SECONDS=...` and the rest are given; without a
# make around it (ctest may run under one).
in_make=(env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS make -n)
each_bad make FUZZ_SECONDS 1 604800 "${in_make[@]}" fuzz FUZZ_SECONDS=VALUE
each_bad make PORT 1 65535 "${in_make[@]}" serve PORT=VALUE
for setting in BENCH_RUNS BENCH_COUNTED_RUNS BENCH_WEB_RUNS BENCH_SHAPED_RUNS BENCH_LIGHTHOUSE_RUNS \
  BENCH_WINDOWS_RUNS; do
  least=1
  [[ $setting == BENCH_COUNTED_RUNS ]] && least=0
  each_bad "make: bench" $setting $least 10000 "${in_make[@]}" bench $setting=VALUE
  # The script alone, from the environment.
  each_bad bench $setting $least 10000 env $setting=VALUE scripts/bench.sh --check-settings
done
refused "make: bench: BENCH_RUNS must be a whole number from 1 to 10000, not 'x'" \
  env BENCH_RUNS=x "${in_make[@]}" bench
BENCH_COUNTED_RUNS=0 scripts/bench.sh --check-settings >"$work/out" 2>"$work/err" ||
  fail "bench.sh refused BENCH_COUNTED_RUNS=0 (no runs under callgrind)"

# The scripts behind them, with their own arguments.
each_bad bench-windows RUNS 1 10000 scripts/bench-windows.sh /bin/false VALUE
each_bad wine-dpi DPI 96 480 scripts/wine-dpi.sh "$work/prefix" VALUE
refused "wine-dpi: DPI must be a whole number from 96 to 480, not '0'" scripts/wine-dpi.sh "$work/prefix" 0
each_bad wine-run WINE_SESSION_LINGER 1 86400 env WINE_SESSION_LINGER=VALUE scripts/wine-run.sh "$work/prefix"
each_bad run_fuzzer FUZZ_SECONDS 1 604800 env FUZZ_SECONDS=VALUE tests/fuzz/run_fuzzer.sh /bin/false \
  "$work/seeds" "$work/fuzz"
each_bad serve --port 1 65535 /usr/bin/python3 web/serve.py --port VALUE "$work/site"
for script in first_drawing lighthouse shaped_network; do
  each_bad $script RUNS 1 10000 /usr/bin/python3 bench/web/$script.py "$work/site" VALUE
done
each_bad browser_run --timeout 1 86400 /usr/bin/python3 tests/web/browser_run.py --timeout=VALUE "$work/site" page.html
for value in 0 -1 12abc nan; do
  refused "browser_run: --scale must be a number above 0, not '$value'" \
    /usr/bin/python3 tests/web/browser_run.py --scale="$value" "$work/site" page.html
done
for value in 0x768 -1x768 1024 1024x768x2 abc; do
  refused "browser_run: --window-size must be WIDTHxHEIGHT, each a whole number from 1 to 10000, not '$value'" \
    /usr/bin/python3 tests/web/browser_run.py --window-size="$value" "$work/site" page.html
done
# What the ones that got so far would have made first.
for made in "$work/prefix" "$work/fuzz"; do
  [[ ! -e $made ]] || { : >"$work/out"; : >"$work/err"; fail "$made was made before the check"; }
done

# startup-bench, which make bench hands the counts to; its goals are
# multiples of the floor's. -c 0 (no counted runs) gets as far as the X
# server, which is not there.
if [[ $startup_bench != - ]]; then
  each_bad startup-bench RUNS 1 10000 "$startup_bench" VALUE /bin/true /bin/true
  each_bad startup-bench "-c COUNTED_RUNS" 0 10000 "$startup_bench" -c VALUE 1 /bin/true /bin/true
  for option in "-g GOAL" "-C COUNTED_GOAL"; do
    for value in 0 -1 12abc nan; do
      refused "startup-bench: $option must be a number above 0 (a multiple of the floor's), not '$value'" \
        "$startup_bench" "${option% *}" "$value" 1 /bin/true /bin/true
    done
  done
  status=0
  env -u DISPLAY "$startup_bench" -c 0 -g 1.5 1 /bin/true /bin/true >"$work/out" 2>"$work/err" || status=$?
  ((status == 1)) && grep -q 'X server' "$work/err" || fail "startup-bench -c 0 did not get past its checks"
fi

# The random sessions' seed (any 32-bit one, 0 too) and length: a bad one
# fails the session before its first action.
for setting in ROBUSTNESS_SEED ROBUSTNESS_ACTIONS; do
  least=1 most=1000000
  [[ $setting == ROBUSTNESS_SEED ]] && least=0 most=4294967295
  values=(-1 12abc 4294967296)
  ((least > 0)) && values=(0 "${values[@]}")
  for value in "${values[@]}"; do
    status=0
    env $setting="$value" QT_QPA_PLATFORM=offscreen "$robustness" --gtest_filter='*RandomSession*/0' \
      >"$work/out" 2>"$work/err" || status=$?
    line="$setting must be a whole number from $least to $most, not '$value'"
    ((status != 0)) && grep -qxF "$line" "$work/out" && ! grep -q '^seed ' "$work/out" ||
      fail "$setting=$value: the session did not stop with: $line"
  done
done
ROBUSTNESS_SEED=0 ROBUSTNESS_ACTIONS=1 QT_QPA_PLATFORM=offscreen "$robustness" --gtest_filter='*RandomSession*/0' \
  >"$work/out" 2>"$work/err" || fail "ROBUSTNESS_SEED=0 with ROBUSTNESS_ACTIONS=1: the session failed"

((failures == 0)) || exit 1
echo "refused numbers: every bad count, time and port stopped with its one line"

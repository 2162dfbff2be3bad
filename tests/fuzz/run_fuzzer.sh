#!/usr/bin/env bash
# Runs a fuzz target for FUZZ_SECONDS seconds (default 10) from its committed
# seeds. What it finds goes to the work folder, never among the seeds: new
# inputs to corpus/, a failing one as crash-* or timeout-*.
# Usage: run_fuzzer.sh <target> <seed folder> <work folder> [dictionary]
set -euo pipefail
source "$(dirname "$0")/../../scripts/numbers.sh"
seconds=${FUZZ_SECONDS:-10}
check_number run_fuzzer FUZZ_SECONDS "$seconds" 1 604800
target=$1
seeds=$2
work=$3
dictionary=${4:-}
mkdir -p "$work/corpus"
log="$work/fuzz.log"

status=0
"$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$work/" ${dictionary:+-dict="$dictionary"} "$work/corpus" "$seeds" >"$log" 2>&1 || status=$?
grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added|stat::peak_rss_mb)' "$log" || true
if ((status != 0)); then
  tail -n 60 "$log"
  echo "$(basename "$target") failed; the input is in $work"
fi
exit "$status"

#!/usr/bin/env bash
# Runs each suite of `make test` (the Makefile's test-SUITE targets), on to
# the last even when one fails, then prints a table of them: the suite,
# passed or failed, its time. Fails when any failed; Ctrl+C stops the run.
# Usage: test-suites.sh MAKE SUITE...
set -uo pipefail
make_command=$1
shift

duration() {
  local seconds=$1
  if (( seconds >= 60 )); then
    printf '%d min %02d s' $((seconds / 60)) $((seconds % 60))
  else
    printf '%d s' "$seconds"
  fi
}

interrupted=""
trap 'interrupted=yes' INT TERM
names=(); results=(); times=()
failed=0
started=$SECONDS
for suite in "$@"; do
  echo "== test: $suite" >&2
  begin=$SECONDS
  $make_command --no-print-directory "test-$suite"
  status=$?
  names+=("$suite"); times+=("$(duration $((SECONDS - begin)))")
  if [[ -n $interrupted ]]; then
    results+=("stopped")
    failed=1
    break
  elif (( status == 0 )); then
    results+=("passed")
  else
    results+=("failed")
    failed=1
  fi
done

echo
printf '%-20s %-8s %s\n' suite result time
for i in "${!names[@]}"; do
  printf '%-20s %-8s %s\n' "${names[$i]}" "${results[$i]}" "${times[$i]}"
done
for suite in "${@:${#names[@]}+1}"; do
  printf '%-20s %-8s\n' "$suite" "not run"
done
overall=passed
((failed)) && overall=failed
[[ -n $interrupted ]] && overall=stopped
printf '%-20s %-8s %s\n' all "$overall" "$(duration $((SECONDS - started)))"
[[ -n $interrupted ]] && exit 130
exit "$failed"

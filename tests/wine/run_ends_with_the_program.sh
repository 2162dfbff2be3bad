#!/usr/bin/env bash
# wine-run.sh passes on a program's output and status, and ends with the
# program even when a process it started still has its output open, as
# the desktop Wine starts for a window has: a caller that reads the output
# to its end (ctest, $(...)) must not wait for that process.
# Usage: run_ends_with_the_program.sh <wine-run.sh> <prefix> <drive_installer.exe>
set -euo pipefail
wine_run=$1 prefix=$2 driver=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
windows_path() { local path; path=$(realpath "$1"); echo "Z:${path//\//\\}"; }

status=0
"$wine_run" "$prefix" cmd /c "echo to-out & echo to-err 1>&2 & exit 7" >"$work/out" 2>"$work/err" || status=$?
((status == 7)) || fail "the program's status 7 came back as $status"
{ grep -q to-out "$work/out" && ! grep -q to-err "$work/out"; } || fail "standard output was: $(cat "$work/out")"
{ grep -q to-err "$work/err" && ! grep -q to-out "$work/err"; } || fail "standard error was: $(cat "$work/err")"

# cmd ends at once; what it started with /b keeps cmd's output for a
# minute. $(...) reads to the end of the output, which a run that passed it
# straight on would reach only then.
echo held >"$work/file"
started=$SECONDS
output=$("$wine_run" "$prefix" cmd /c "start /b $(windows_path "$driver") hold $(windows_path "$work/file") 60 & echo started")
(( SECONDS - started < 40 )) || fail "the run's output stayed open $((SECONDS - started)) s, until its program's helper ended"
[[ $output == *started* ]] || fail "the run's output was: $output"
echo "output and status passed on; the run ended $((SECONDS - started)) s after it began, its program's helper still running"

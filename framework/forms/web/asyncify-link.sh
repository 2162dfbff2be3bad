#!/bin/sh
# The browser build's linker launcher: runs the link command it is given,
# and fails it when binaryen's Asyncify pass says that a pattern (or a plain
# name) of asyncify-only.json named no function of the program. Such a list leaves
# a function on the way to the message box without the code that resumes
# it, and the handler that opened a box would stop when the box closes;
# binaryen only warns of it. A failed link leaves no program behind, so
# the next build links again instead of taking the old output for done.
#   asyncify-link.sh COMMAND...
log=$(mktemp) || exit 1
"$@" 2>"$log"
status=$?
cat "$log" >&2
if [ "$status" -eq 0 ] && grep -q 'Asyncify [a-z]*list contained a non-' "$log"; then
  echo "error: a pattern of framework/forms/web/asyncify-only.json matches no function of this program" \
       "(above). The functions it stood for are named otherwise by this emscripten: read their names in a" \
       "build linked with --profiling-funcs (or -sASYNCIFY_ADVISE), and mend the pattern." >&2
  status=1
fi
rm -f "$log"
if [ "$status" -ne 0 ]; then
  output=
  previous=
  for argument in "$@"; do
    [ "$previous" = -o ] && output=$argument
    previous=$argument
  done
  if [ -n "$output" ]; then
    rm -f "$output" "${output%.js}.wasm"
  fi
fi
exit "$status"

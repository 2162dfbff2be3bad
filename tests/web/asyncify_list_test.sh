#!/bin/sh
# The browser build's check of its Asyncify list, with the emscripten that
# builds it: a link whose list names a function the program lacks fails and
# leaves no program; one whose list names only what is there links. A
# binaryen that words its warning otherwise fails the first case, instead of
# letting every later list through unchecked.
#   asyncify_list_test.sh EM++ ASYNCIFY_LINK
set -u
compiler=$1 launcher=$2
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
printf '#include <emscripten/emscripten.h>\nextern "C" EMSCRIPTEN_KEEPALIVE int probe_one(int n) { return n + 1; }\nint main() { return probe_one(0) - 1; }\n' >probe.cpp
"$compiler" -c probe.cpp -o probe.o || exit 1
failed=0

# A plain name and a pattern: binaryen words its warning for each its own way.
for missing in no_function_is_named_so 'no::function*'; do
  "$launcher" "$compiler" probe.o -sASYNCIFY "-sASYNCIFY_ONLY=[\"probe_one\",\"$missing\"]" -o missing.js >missing.log 2>&1
  status=$?
  if [ "$status" -eq 0 ] || [ -e missing.js ] || [ -e missing.wasm ]; then
    echo "FAIL: a list naming $missing, which the program lacks, linked (exit $status) or left a program behind:"
    cat missing.log
    failed=1
  elif ! grep -qF "$missing" missing.log; then
    echo "FAIL: the failed link does not name $missing, which matched nothing:"
    cat missing.log
    failed=1
  fi
done

if ! "$launcher" "$compiler" probe.o -sASYNCIFY '-sASYNCIFY_ONLY=["probe_one"]' -o present.js >present.log 2>&1 ||
   [ ! -e present.js ]; then
  echo "FAIL: a list naming only functions of the program did not link:"
  cat present.log
  failed=1
fi

[ "$failed" -eq 0 ] && echo "asyncify list: checked at the link"
exit "$failed"

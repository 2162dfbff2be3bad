#!/usr/bin/env bash
# Each Windows program hardened as MSVC's defaults would make it: loaded at
# a random address (DYNAMIC_BASE, with the relocations that make it movable,
# and HIGH_ENTROPY_VA for the whole 64-bit range), data never run as code
# (NX_COMPAT), and its functions' stacks guarded (the stack protector: calls
# to __stack_chk_fail in the code, which needs the program as linked, with
# its symbols). HARDENED none: a build without the stack protector
# (ALAKZAT_HARDENING=OFF), whose headers are still checked.
#   hardened_windows_programs.sh OBJDUMP full|unfortified|none PROGRAM.exe...
set -euo pipefail
objdump=$1 hardened=$2
shift 2
status=0
for program in "$@"; do
  name=$(basename "$program")
  lacks() { echo "$name: $*" >&2; status=1; }
  header=$("$objdump" -p "$program")
  characteristics=$(sed -n 's/^DllCharacteristics[[:space:]]*//p' <<<"$header" | head -1)
  [[ -n $characteristics ]] || { lacks "no DllCharacteristics read"; continue; }
  for flag in 0x0020:HIGH_ENTROPY_VA 0x0040:DYNAMIC_BASE 0x0100:NX_COMPAT; do
    (( 0x$characteristics & ${flag%%:*} )) || lacks "no ${flag#*:} (DllCharacteristics $characteristics)"
  done
  ! grep -q '^[[:space:]]*relocations stripped' <<<"$header" || lacks "its relocations are stripped"
  relocations=$(sed -n 's/^Entry 5 [0-9a-f]* \([0-9a-f]*\) Base Relocation Directory.*/\1/p' <<<"$header")
  (( 0x${relocations:-0} > 0 )) || lacks "no base relocations, so Windows cannot move it"
  calls=$("$objdump" -d --no-show-raw-insn "$program" | grep -c 'call .*<__stack_chk_fail>' || true)
  ((calls > 0)) || [[ $hardened == none ]] || lacks "no function calls __stack_chk_fail: built without the stack protector"
  echo "$name: DllCharacteristics $characteristics, base relocations 0x$relocations bytes, $calls guarded returns"
done
exit $status

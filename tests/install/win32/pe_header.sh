#!/usr/bin/env bash
# Each program's header says what Windows it needs and how it behaves on a
# terminal server: subsystem 6.0 (Windows Vista, the oldest Windows with
# every function it imports), and aware of terminal servers (school labs run
# programs over Remote Desktop, which otherwise treats them as older ones).
#   pe_header.sh OBJDUMP PROGRAM.exe...
set -euo pipefail
objdump=$1
shift
status=0
for program in "$@"; do
  header=$("$objdump" -p "$program")
  field() { sed -n "s/^$1[[:space:]]*//p" <<<"$header" | head -1; }
  name=$(basename "$program")
  version="$(field MajorSubsystemVersion).$(field MinorSubsystemVersion)"
  [[ "$version" == 6.0 ]] || { echo "$name: subsystem version $version, not 6.0" >&2; status=1; }
  characteristics=$(field DllCharacteristics)
  (( 0x$characteristics & 0x8000 )) || { echo "$name: not terminal-server aware ($characteristics)" >&2; status=1; }
done
exit $status

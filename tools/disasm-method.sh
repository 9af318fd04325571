#!/usr/bin/env bash
# Disassembles the compiled code of one method of the ROM image, every
# overload of it, with the bytecode labels the ROM builder put there:
#   tools/disasm-method.sh java.lang.String indexOf [binary]
# The binary is build/arm/vylo unless given (the unit-test binary holds the
# same image).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $0 CLASS METHOD [BINARY]" >&2
  exit 2
fi
binary=${3:-$here/build/arm/vylo}
objdump=arm-linux-gnueabi-objdump
nm=arm-linux-gnueabi-nm
if [ ! -f "$binary" ]; then
  echo "$0: no binary $binary (run tools/build.sh)" >&2
  exit 1
fi

# The ROM builder's label of a method: vylo_m_<class>_<method>_<index>, every
# character but letters and digits written as "_".
prefix=$(printf 'vylo_m_%s_%s' "$1" "$2" | sed 's/[^A-Za-z0-9]/_/g')

# Each method runs from its label to the next symbol that is not one of its
# own bytecode labels.
ranges=$("$nm" -n "$binary" | awk -v prefix="$prefix" '
  $3 ~ ("^" prefix "_[0-9]+$") { if (name != "") print start, $1, name; name = $3; start = $1; next }
  name != "" && index($3, name ".bc") != 1 && $1 != start { print start, $1, name; name = "" }
  END { if (name != "") print start, "", name }')
if [ -z "$ranges" ]; then
  echo "$0: no compiled method $1.$2 in $binary" >&2
  exit 1
fi

# -D: the image's code is written as data words, so objdump is told to
# decode them all; literal-pool words show as the instructions they spell.
while read -r start stop name; do
  echo "$name:"
  "$objdump" -D -j .rom --start-address="0x$start" ${stop:+--stop-address="0x$stop"} "$binary" |
    sed -n '/^ *[0-9a-f]*:\|^[0-9a-f]* </p'
done <<<"$ranges"

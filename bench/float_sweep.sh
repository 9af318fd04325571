#!/usr/bin/env bash
# Compares every float and double operation of the run time with the host
# JVM on a long pseudo-random sweep and prints the cases that differ.
# Arguments: cases per operation (default 200000), seed in hex (default the
# unit test's), operation names or name endings (default all).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cases=${1:-200000}
seed=${2:-5eed0f10a7}
seed=${seed#0x}
shift $(( $# < 2 ? $# : 2 ))
VYLO_BUILD_QUIET=1 "$here/tools/build.sh" >/dev/null
sweep="$here/build/arm/bench/vylo-float-sweep"
run=(qemu-arm -cpu arm926 "$sweep")
if [ "$(uname -m)" = armv7l ] || [ "$(uname -m)" = armv5tel ]; then run=("$sweep"); fi
"$here/tools/float_sweep/sweep.sh" results "$seed" "$cases" "$@" | "${run[@]}" "$seed" "$cases" "$@"

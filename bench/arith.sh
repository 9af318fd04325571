#!/usr/bin/env bash
# Prints calls per second of the arithmetic run time's entries (under qemu on
# a build machine, natively on an ARM device). Optional argument: calls per entry.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
VYLO_BUILD_QUIET=1 "$here/tools/build.sh" >/dev/null
bench="$here/build/arm/bench/vylo-arith-bench"
if [ "$(uname -m)" = armv7l ] || [ "$(uname -m)" = armv5tel ]; then "$bench" "$@"; else qemu-arm -cpu arm926 "$bench" "$@"; fi

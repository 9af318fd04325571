#!/usr/bin/env bash
# Prints the rasteriser's drawing rates on a 240 x 320 surface (under qemu on
# a build machine, natively on an ARM device). Optional argument: seconds per figure.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
VYLO_BUILD_QUIET=1 "$here/tools/build.sh" >/dev/null
bench="$here/build/arm/bench/vylo-raster-bench"
if [ "$(uname -m)" = armv7l ] || [ "$(uname -m)" = armv5tel ]; then "$bench" "$@"; else qemu-arm -cpu arm926 "$bench" "$@"; fi

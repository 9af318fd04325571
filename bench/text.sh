#!/usr/bin/env bash
# Prints text drawing rates, glyphs per second from the glyph cache and from a
# cold cache (under qemu on a build machine, natively on an ARM device).
# Optional argument: seconds per figure.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
VYLO_BUILD_QUIET=1 "$here/tools/build.sh" >/dev/null
bench="$here/build/arm/bench/vylo-text-bench"
if [ "$(uname -m)" = armv7l ] || [ "$(uname -m)" = armv5tel ]; then "$bench" "$@"; else qemu-arm -cpu arm926 "$bench" "$@"; fi

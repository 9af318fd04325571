#!/usr/bin/env bash
# Prints the edit control's time for one typed character in texts of 4,000
# to 32,000 characters (under qemu on a build machine, natively on an ARM device).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
VYLO_BUILD_QUIET=1 "$here/tools/build.sh" >/dev/null
bench="$here/build/arm/bench/vylo-edit-typing-bench"
if [ "$(uname -m)" = armv7l ] || [ "$(uname -m)" = armv5tel ]; then "$bench"; else qemu-arm -cpu arm926 "$bench"; fi

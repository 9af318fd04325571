#!/usr/bin/env bash
# Prints how damaged vCard and vCalendar texts end (tests/java-programs/PimFuzz.java,
# on the test image, over tests/fixtures/pim-reading): items, PIMException,
# anything else by class, hangs, and the inputs per second.
# Usage: pim_fuzz.sh [inputs] [seed]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
VYLO_BUILD_QUIET=1 "$here/tools/build.sh" >/dev/null
runner="$here/build/arm/tests/java-programs/vylo-test"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/files/pim-reading"
cp "$here"/tests/fixtures/pim-reading/*.vc? "$work/files/pim-reading/"
if [ "$(uname -m)" = armv7l ] || [ "$(uname -m)" = armv5tel ]; then run=(); else run=(qemu-arm -cpu arm926); fi
VYLO_HOME="$work" "${run[@]}" "$runner" -Dcom.vylo.ams.Main.program=PimFuzz \
  -DPimFuzz.inputs="${1:-20000}" -DPimFuzz.seed="${2:-68}" -DPimFuzz.report=on |
  sed -n 's/^\[JAVA\]//p'

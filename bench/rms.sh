#!/usr/bin/env bash
# Prints record store rates (bench/rms/RmsRates.java, on the test image):
# records added, read, deleted and compacted per second, every add and
# delete synced to the disk before it returns. Under qemu on a build
# machine, natively on an ARM device; the disk of the temporary directory
# sets the pace of the syncs.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
VYLO_BUILD_QUIET=1 "$here/tools/build.sh" >/dev/null
runner="$here/build/arm/tests/java-programs/vylo-test"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "$(uname -m)" = armv7l ] || [ "$(uname -m)" = armv5tel ]; then run=(); else run=(qemu-arm -cpu arm926); fi
VYLO_HOME="$work" "${run[@]}" "$runner" -Dcom.vylo.ams.Main.program=RmsRates -DFile.basedir=/rms/ |
  sed -n 's/^\[JAVA\]rms: //p'

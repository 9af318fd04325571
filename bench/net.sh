#!/usr/bin/env bash
# Prints loopback socket rates (bench/net/NetRates.java, on the test image)
# against the servers of the socket programs: MB/s each way and echo
# connections per second. Under qemu on a build machine, natively on an
# ARM device; the servers are Python, so they set part of the pace.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
VYLO_BUILD_QUIET=1 "$here/tools/build.sh" >/dev/null
runner="$here/build/arm/tests/java-programs/vylo-test"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "$(uname -m)" = armv7l ] || [ "$(uname -m)" = armv5tel ]; then run=(); else run=(qemu-arm -cpu arm926); fi
export VYLO_HOME="$work" runner
python3 "$here/tests/java-programs/net/servers.py" \
  sh -c '"$@" "$runner" -Dcom.vylo.ams.Main.program=NetRates $VYLO_EXTRA_ARGS' sh "${run[@]}" |
  sed -n 's/^\[JAVA\]net: //p'

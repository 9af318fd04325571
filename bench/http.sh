#!/usr/bin/env bash
# Prints the rate of a 1 MB loopback HTTP download (bench/http/HttpRates.java,
# on the test image) from the scripted server of the HTTP programs, with a
# Content-Length and in chunks. Under qemu on a build machine, natively on an
# ARM device; the server is Python, so it sets part of the pace.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
VYLO_BUILD_QUIET=1 "$here/tools/build.sh" >/dev/null
runner="$here/build/arm/tests/java-programs/vylo-test"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "$(uname -m)" = armv7l ] || [ "$(uname -m)" = armv5tel ]; then run=(); else run=(qemu-arm -cpu arm926); fi
export VYLO_HOME="$work" runner
python3 "$here/tests/java-programs/http/scripted_server.py" \
  sh -c '"$@" "$runner" -Dcom.vylo.ams.Main.program=HttpRates $VYLO_EXTRA_ARGS' sh "${run[@]}" |
  sed -n 's/^\[JAVA\]http: //p'

#!/usr/bin/env bash
# Prints the SSL client's full and resumed handshake times against the SSL 3.0
# test server of tests/ssl and its RC4-SHA record sending rate
# (bench/ssl/SslRates.java, on the test image). Under qemu on a build
# machine, natively on an ARM device; the server is Python, so it sets part
# of the handshakes' pace.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
VYLO_BUILD_QUIET=1 "$here/tools/build.sh" >/dev/null
runner="$here/build/arm/tests/java-programs/vylo-test"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "$(uname -m)" = armv7l ] || [ "$(uname -m)" = armv5tel ]; then run=(); else run=(qemu-arm -cpu arm926); fi
export VYLO_HOME="$work" runner
python3 "$here/tests/java-programs/ssl/ssl_peer_run.py" "$work" 1 \
  sh -c '"$@" "$runner" -Dcom.vylo.ams.Main.program=SslRates -DFile.basedir=/appdb/ $VYLO_EXTRA_ARGS' sh "${run[@]}" |
  sed -n 's/^\[JAVA\]ssl: //p'

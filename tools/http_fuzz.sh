#!/usr/bin/env bash
# A longer run of the HTTP fuzz program (tests/java-programs/http/HttpFuzz.java):
# CASES mutated answers of the scripted server (default 2000); prints the
# counts and cases per second, and every answer that gave something other
# than a response or an IOException.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cases=${1:-2000}
VYLO_BUILD_QUIET=1 "$here/tools/build.sh" >/dev/null
runner="$here/build/arm/tests/java-programs/vylo-test"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "$(uname -m)" = armv7l ] || [ "$(uname -m)" = armv5tel ]; then run=(); else run=(qemu-arm -cpu arm926); fi
export VYLO_HOME="$work" runner VYLO_EXTRA_ARGS="-Dhttp.fuzz.cases=$cases -Dhttp.fuzz.report=1"
python3 "$here/tests/java-programs/http/scripted_server.py" \
  sh -c '"$@" "$runner" -Dcom.vylo.ams.Main.program=HttpFuzz $VYLO_EXTRA_ARGS' sh "${run[@]}" |
  sed -n 's/^\[JAVA\]//p'

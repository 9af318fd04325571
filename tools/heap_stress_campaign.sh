#!/usr/bin/env bash
# The heap stress runs of the Java test programs that ./test collects at
# every 17th allocation, here at every allocation: a collection and a
# compaction before each, the heap verified after each. Takes tens of
# minutes; arguments go to ctest (e.g. -R EventRings).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
VYLO_BUILD_QUIET=1 "$here/tools/build.sh" >/dev/null
cd "$here/build/arm"
VYLO_GC_STRESS_DENSE=1 exec ctest --output-on-failure -j"$(nproc)" -L heap-stress-dense "$@"

#!/usr/bin/env bash
# A longer campaign than ctest runs of "-install" killed with SIGKILL: the
# large test suite installed by vylo processes killed at COUNT seeded
# moments from FIRST on (default 1 and 40), each in a fresh home, each
# followed by a listing, an install again and a look for files nobody
# owns. Prints a line per seed; fails when any seed breaks a rule. Needs a
# build (tools/build.sh).
#   tools/install_kill_campaign/run.sh [first seed] [count]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
exec "$here/tests/suites/install_kill.sh" "${1:-1}" "${2:-40}" "$here/build/arm/tests/suites" \
  "$here/build/arm/vylo" qemu-arm -cpu arm926

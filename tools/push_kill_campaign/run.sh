#!/usr/bin/env bash
# A longer campaign than ctest runs of text messages for a push port whose
# vylo process is killed with SIGKILL between the message's arrival and
# the MIDlet's receive: COUNT seeded moments from FIRST on (default 1 and
# 40), each in a fresh home, each followed by a start by hand that must
# receive the message exactly when the killed run did not. Prints a line
# per seed; fails when any seed breaks a rule. Needs a build
# (tools/build.sh).
#   tools/push_kill_campaign/run.sh [first seed] [count]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
exec "$here/tests/suites/push_kill.sh" "${1:-1}" "${2:-40}" "$here/build/arm/tests/suites" "$here/tools/sms.py" \
  "$here/build/arm/vylo" qemu-arm -cpu arm926

#!/usr/bin/env bash
# Prints how long the manager takes to build and to sort its list for a
# registry tree of N suites (default 10,000) built in memory: the folder
# "All", whose entries are already in list order, so the sort meets its
# sorted-input case. Under qemu on a build machine, natively on an ARM
# device. Argument: the number of suites.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[ -x "$here/build/arm/vylo" ] || VYLO_BUILD_QUIET=1 "$here/tools/build.sh" >/dev/null
vylo="$here/build/arm/vylo"
home=$(mktemp -d)
out=$home.out
trap 'rm -rf "$home" "$out"' EXIT
if [ "$(uname -m)" = armv7l ] || [ "$(uname -m)" = armv5tel ]; then run=("$vylo"); else run=(qemu-arm -cpu arm926 "$vylo"); fi
VYLO_HOME="$home" VYLO_HEADLESS=1 "${run[@]}" -Dcom.vylo.ams.testTree="${1:-10000}" \
  -Dcom.vylo.ams.printListTimes=true >"$out" 2>&1 &
pid=$!
# The first build is the one measured; the window then fills its list.
for _ in $(seq 600); do grep -q '^\[JAVA\]list of' "$out" && break; sleep 0.1; done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
grep -m 1 '^\[JAVA\]list of' "$out" | sed 's/^\[JAVA\]//'

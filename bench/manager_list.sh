#!/usr/bin/env bash
# Prints how long the manager takes to build and to sort its list for a
# registry tree of N suites (default 10,000) built in memory: the folder
# "All", whose entries are already in list order, so the sort meets its
# sorted-input case; then how long the form window takes from the end of
# that build until the list is shown and the runtime idle (the input
# script's idle step, seen as its shot appearing, polled every 20 ms). A
# first plain start in the fresh home preinstalls the demo, so the measured
# start shows the list at once. Under qemu on a build machine, natively on
# an ARM device. Argument: the number of suites.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
[ -x "$here/build/arm/vylo" ] || VYLO_BUILD_QUIET=1 "$here/tools/build.sh" >/dev/null
vylo="$here/build/arm/vylo"
home=$(mktemp -d)
out=$home.out
trap 'rm -rf "$home" "$out" "$home.script" "$home.png"' EXIT
if [ "$(uname -m)" = armv7l ] || [ "$(uname -m)" = armv5tel ]; then run=("$vylo"); else run=(qemu-arm -cpu arm926 "$vylo"); fi
printf '%s\n' idle 'key end' >"$home.script"
VYLO_HOME="$home" VYLO_HEADLESS=1 VYLO_INPUT_SCRIPT="$home.script" timeout 120 "${run[@]}" >/dev/null 2>&1 || true
now_ms() { echo $(($(date +%s%N) / 1000000)); }
printf '%s\n' idle "shot $home.png" >"$home.script"
VYLO_HOME="$home" VYLO_HEADLESS=1 VYLO_IDLE_TIMEOUT_MS=600000 VYLO_INPUT_SCRIPT="$home.script" "${run[@]}" \
  -Dcom.vylo.ams.testTree="${1:-10000}" -Dcom.vylo.ams.printListTimes=true >"$out" 2>&1 &
pid=$!
# The first build is the one measured; the window then shows its list.
built=""
for _ in $(seq 30000); do
  if [ -z "$built" ] && grep -q '^\[JAVA\]list of' "$out"; then built=$(now_ms); fi
  [ -n "$built" ] && [ -s "$home.png" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.02
done
shown=$(now_ms)
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
grep -m 1 '^\[JAVA\]list of' "$out" | sed 's/^\[JAVA\]//'
if [ -n "$built" ] && [ -s "$home.png" ]; then
  echo "shown and idle $((shown - built)) ms after the build"
else
  echo "the list was not shown within 10 minutes"
fi

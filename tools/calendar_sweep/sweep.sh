#!/usr/bin/env bash
# Runs the test program CalendarFields with a long sweep of instants (years
# -5000..5000, every instant printed) on vylo-test under qemu and on the host
# JVM, and compares the two outputs line by line.
#   tools/calendar_sweep/sweep.sh [instants per zone, default 2000000]
# Needs the build in build/arm; exits 77 (skipped) when no JDK is installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
instants=${1:-2000000}
command -v javac >/dev/null && command -v java >/dev/null || exit 77
runner="$root/build/arm/tests/java-programs/vylo-test"
[ -x "$runner" ] || { echo "no $runner: run tools/build.sh first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
properties=(-Dcalendar.instants="$instants" -Dcalendar.every=1)
javac --release 8 -nowarn -d "$work" "$root/tests/java-programs/host/HostRunner.java" \
    "$root/tests/java-programs/CalendarFields.java"
java -Duser.timezone=GMT "${properties[@]}" -cp "$work" HostRunner CalendarFields > "$work/host.txt"
mkdir "$work/home"
VYLO_HOME="$work/home" qemu-arm -cpu arm926 "$runner" -Dcom.vylo.ams.Main.program=CalendarFields \
    "${properties[@]}" > "$work/vylo.txt"
lines=$(wc -l < "$work/host.txt")
if cmp -s "$work/host.txt" "$work/vylo.txt"; then
    echo "calendar sweep: $instants instants per zone, $lines lines, the host JVM and vylo agree"
else
    echo "calendar sweep: $instants instants per zone, the outputs differ:"
    diff "$work/host.txt" "$work/vylo.txt" | head -40
    exit 1
fi

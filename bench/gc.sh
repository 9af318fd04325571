#!/usr/bin/env bash
# Prints collection pauses with 1, 4 and 7 MB live: runs the GcPauses test
# program with VYLO_GC_LOG=1 (under qemu on a build machine, natively on an
# ARM device) and sorts the runtime's "gc:" lines on stderr by the phase
# markers the program prints; compact times are over the collections that
# compacted. Java code cannot ask for a compaction (System.gc only
# collects), so the run also compacts before every 20000th allocation
# (VYLO_GC_STRESS; GC_BENCH_COMPACT_EVERY sets another interval, 0 none);
# that mode verifies the heap after each collection, outside the pauses
# measured. Optional argument: the saved output (stdout and stderr
# together) of such a run, read instead of running.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ge 1 ]; then
  log=$(cat "$1")
  status=0
else
  VYLO_BUILD_QUIET=1 "$here/tools/build.sh" >/dev/null
  runner="$here/build/arm/tests/java-programs/vylo-test"
  home=$(mktemp -d)
  trap 'rm -rf "$home"' EXIT
  if [ "$(uname -m)" = armv7l ] || [ "$(uname -m)" = armv5tel ]; then run=("$runner"); else run=(qemu-arm -cpu arm926 "$runner"); fi
  status=0
  log=$(VYLO_HOME="$home" VYLO_GC_LOG=1 VYLO_GC_STRESS="${GC_BENCH_COMPACT_EVERY:-20000}" "${run[@]}" -Dcom.vylo.ams.Main.program=GcPauses 2>&1) || status=$?
fi
printf '%s\n' "$log" | awk -v status="$status" '
  function median(list, n,    a, i, j, t) {
    split(list, a, " ")
    for (i = 2; i <= n; i++) {
      t = a[i] + 0
      for (j = i - 1; j >= 1 && a[j] + 0 > t; j--) a[j + 1] = a[j]
      a[j + 1] = t
    }
    return n % 2 ? a[(n + 1) / 2] : int((a[n / 2] + a[n / 2 + 1]) / 2)
  }
  BEGIN { phase = "start-up"; order[++phases] = phase }
  /^\[JAVA\]live [0-9]+ MB$/ { sub(/^\[JAVA\]/, ""); phase = $0; order[++phases] = phase; next }
  /^\[JAVA\]done$/ { done = 1; next }
  /^gc: collect [0-9]+ us, compact [0-9]+ us, live [0-9]+ bytes, free [0-9]+ bytes$/ {
    n[phase]++; total++
    c = $3 + 0; m = $6 + 0
    collects[phase] = collects[phase] " " c
    if (c > cmax[phase]) cmax[phase] = c
    if (m > mmax[phase]) mmax[phase] = m
    if (m > 0) { compactions[phase]++; compacts[phase] = compacts[phase] " " m }
    lives[phase] = lives[phase] " " $9
    next
  }
  /^gc:/ { odd++; if (odd <= 3) print "unrecognised log line: " $0 }
  END {
    if (total == 0) {
      print "no collections logged: the runtime wrote no \"gc: collect ...\" lines with VYLO_GC_LOG=1"
      print "(a runtime without a collector, or without its log, gives nothing to measure)"
      if (!done) print "GcPauses did not finish (exit status " status "); it printed:"
      exit 1
    }
    printf "%-10s %5s %9s %9s %9s %9s %9s %12s\n", "phase", "gcs", "collect", "collect", "compacts", "compact", "compact", "live bytes"
    printf "%-10s %5s %9s %9s %9s %9s %9s %12s\n", "", "", "median us", "max us", "", "median us", "max us", "median"
    for (i = 1; i <= phases; i++) {
      p = order[i]
      if (!n[p]) continue
      printf "%-10s %5d %9d %9d %9d %9d %9d %12d\n", p, n[p], median(collects[p], n[p]), cmax[p], compactions[p] + 0, (compactions[p] ? median(compacts[p], compactions[p]) : 0), mmax[p], median(lives[p], n[p])
    }
    if (!done) { print "GcPauses did not finish (exit status " status ")"; exit 1 }
  }' || {
  code=$?
  printf '%s\n' "$log" | grep -v '^gc:' | tail -5 | sed 's/^/  /'
  exit $code
}

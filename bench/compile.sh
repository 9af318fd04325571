#!/usr/bin/env bash
# Prints KB of class files the suite compiler compiles per second (under qemu
# on a build machine, natively on an ARM device): one JAR of every test
# program that runs from a suite, compiled in memory by vylo before it runs
# Hello, against the same run over Hello's JAR alone, which is the start-up
# and the run left out. Best of N runs each (optional argument, default 5).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
VYLO_BUILD_QUIET=1 "$here/tools/build.sh" >/dev/null
runner="$here/build/arm/vylo"
jars="$here/build/arm/tests/java-programs/program-jars"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/classes" "$work/home/files"
for jar in "$jars"/*.jar; do
  (cd "$work/classes" && unzip -qo "$jar" '*.class')
done
jar cf "$work/home/files/all.jar" -C "$work/classes" .
cp "$jars/Hello.jar" "$work/home/files/"
if [ "$(uname -m)" = armv7l ] || [ "$(uname -m)" = armv5tel ]; then run=("$runner"); else run=(qemu-arm -cpu arm926 "$runner"); fi

# The best wall time of a run over the JAR $1, in microseconds.
best() {
  local min= start end out
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    out=$(VYLO_HOME="$work/home" "${run[@]}" -Dcom.vylo.ams.Main.program=Hello -Dcom.vylo.ams.Main.suite=/"$1")
    end=$(date +%s%N)
    if [ "$out" != "[JAVA]Hello, world" ]; then
      echo "compile.sh: the run over $1 printed:" >&2
      printf '%s\n' "$out" >&2
      exit 1
    fi
    t=$(( (end - start) / 1000 ))
    if [ -z "$min" ] || [ "$t" -lt "$min" ]; then min=$t; fi
  done
  echo "$min"
}

classes=$(find "$work/classes" -name '*.class' | wc -l)
bytes=$(find "$work/classes" -name '*.class' -printf '%s\n' | awk '{ s += $1 } END { print s }')
hello_bytes=$(unzip -l "$jars/Hello.jar" '*.class' | awk 'END { print $1 }')
all=$(best all.jar)
alone=$(best Hello.jar)
awk -v classes="$classes" -v bytes="$bytes" -v hello="$hello_bytes" -v all="$all" -v alone="$alone" 'BEGIN {
  kb = (bytes - hello) / 1024
  seconds = (all - alone) / 1e6
  printf "%d classes, %.1f KB of class files\n", classes, bytes / 1024
  printf "run with them %.3f s, with Hello alone %.3f s\n", all / 1e6, alone / 1e6
  if (seconds <= 0) { print "compile time below the noise of the runs"; exit }
  printf "%.0f KB/s compiled\n", kb / seconds
}'

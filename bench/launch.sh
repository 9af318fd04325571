#!/usr/bin/env bash
# Prints the launch times of a large suite (under qemu on a build machine,
# natively on an ARM device): one JAR of every test program that runs from a
# suite, launched to run Hello, once compiled in memory and once installed
# from the saved code image a previous process wrote for it. Best of N runs
# each (optional argument, default 5).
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
if [ "$(uname -m)" = armv7l ] || [ "$(uname -m)" = armv5tel ]; then run=("$runner"); else run=(qemu-arm -cpu arm926 "$runner"); fi
launch=(-Dcom.vylo.ams.Main.program=Hello -Dcom.vylo.ams.Main.suite=/all.jar)

start=$(date +%s%N)
VYLO_HOME="$work/home" "${run[@]}" "${launch[@]}" -Dcom.vylo.ams.Main.compileTo=/all.img
end=$(date +%s%N)
written=$(( (end - start) / 1000 ))
if [ ! -f "$work/home/files/all.img" ]; then
  echo "launch.sh: no saved code image written" >&2
  exit 1
fi

# The best wall time of a launch with the further arguments, in microseconds.
best() {
  local min= start end out
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    out=$(VYLO_HOME="$work/home" "${run[@]}" "${launch[@]}" "$@" 2>&1)
    end=$(date +%s%N)
    if [ "$out" != "[JAVA]Hello, world" ]; then
      echo "launch.sh: the launch with $* printed:" >&2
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
image=$(stat -c %s "$work/home/files/all.img")
memory=$(best)
saved=$(best -Dcom.vylo.ams.Main.image=/all.img)
awk -v classes="$classes" -v bytes="$bytes" -v image="$image" -v written="$written" -v memory="$memory" \
    -v saved="$saved" 'BEGIN {
  printf "%d classes, %.1f KB of class files, saved code image %.1f KB (written in %.3f s)\n", classes,
         bytes / 1024, image / 1024, written / 1e6
  printf "launch compiling in memory %.3f s, installing the saved code image %.3f s\n", memory / 1e6, saved / 1e6
}'

#!/usr/bin/env bash
# A longer campaign of random damage to selector.utf than ctest runs: the
# SelectorRandomDamage program over several seeds, each with COUNT damaged
# files (default 2000), in the stress mode of the heap when GC_STRESS is
# set. Prints each seed's tallies; fails on any outcome the registry must
# never give. Needs a build (tools/build.sh).
#   tools/selector_damage_campaign/run.sh [first seed] [seeds] [count]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
programs="$here/build/arm/tests/java-programs"
first=${1:-1}
seeds=${2:-4}
count=${3:-2000}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
status=0
for ((seed = first; seed < first + seeds; seed++)); do
  rm -rf "$home" && mkdir -p "$home"
  output=$(VYLO_HOME="$home" ${GC_STRESS:+VYLO_GC_STRESS=$GC_STRESS} qemu-arm -cpu arm926 "$programs/vylo-test" \
    -Dcom.vylo.ams.Main.program=SelectorRandomDamage -DFile.basedir=/appdb/ \
    -DSelectorRandomDamage.seed="$seed" -DSelectorRandomDamage.count="$count")
  echo "seed $seed"
  echo "$output" | sed 's/^\[JAVA\]/  /'
  if echo "$output" | grep -q "unexpected\|failed:"; then
    status=1
  fi
done
exit $status

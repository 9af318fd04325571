#!/usr/bin/env bash
# Damaged media files read as a player reads them: the MediaFuzz program
# over COUNT mutated WAV, MIDI and tone-sequence inputs (default 3000) from
# the fixtures of tests/java-programs/MediaFuzz.home, in batches of 300 per
# run of the runtime, each batch under a time limit. Prints the inputs, the
# format errors, the other exceptions by class, the hangs (batches over the
# limit) and the inputs per second; fails when there is any other exception
# or hang. Needs a build (tools/build.sh); VYLO_MEDIA_FUZZ_RUNNER overrides
# the emulator and runner.
#   tools/media_fuzz/run.sh [seed] [count]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
seed=${1:-1}
count=${2:-3000}
batch=300
limit=${VYLO_MEDIA_FUZZ_LIMIT:-120}
read -r -a runner <<< "${VYLO_MEDIA_FUZZ_RUNNER:-qemu-arm -cpu arm926 $here/build/arm/tests/java-programs/vylo-test}"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
inputs=0 formats=0 whole=0 hangs=0
others=""
start=$(date +%s%N)
for ((done = 0; done < count; done += batch)); do
  n=$((count - done < batch ? count - done : batch))
  rm -rf "$home" && mkdir -p "$home" && cp -r "$here/tests/java-programs/MediaFuzz.home/." "$home/"
  set +e
  output=$(VYLO_HOME="$home" timeout "$limit" "${runner[@]}" -Dcom.vylo.ams.Main.program=MediaFuzz \
    -DMediaFuzz.seed=$((seed * 100003 + done)) -DMediaFuzz.count="$n")
  code=$?
  set -e
  if [ "$code" = 124 ]; then
    hangs=$((hangs + 1))
    echo "batch of seed $((seed * 100003 + done)): no end within $limit s"
    continue
  fi
  summary=$(echo "$output" | grep '^\[JAVA\]inputs ' || true)
  if [ "$code" != 0 ] || [ -z "$summary" ]; then
    others="$others run-failed($code)"
    echo "$output" | tail -5
    continue
  fi
  inputs=$((inputs + $(echo "$summary" | sed 's/.*inputs \([0-9]*\).*/\1/')))
  whole=$((whole + $(echo "$summary" | sed 's/.*read whole \([0-9]*\).*/\1/')))
  formats=$((formats + $(echo "$summary" | sed 's/.*format errors \([0-9]*\).*/\1/')))
  if ! echo "$summary" | grep -q 'other exceptions 0$'; then
    others="$others $(echo "$summary" | sed 's/.*other exceptions //')"
    echo "$output" | grep '^\[JAVA\]  ' | sed 's/^\[JAVA\]//'
  fi
done
echo "inputs $inputs, read whole $whole, format errors $formats"
echo "other exceptions by class: ${others:-none (0)}"
echo "hangs $hangs"
echo "inputs per second $(awk -v n="$inputs" -v ns=$(($(date +%s%N) - start)) 'BEGIN { printf "%.1f", n / (ns / 1e9) }')"
[ -z "$others" ] && [ "$hangs" = 0 ]

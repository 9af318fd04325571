#!/usr/bin/env bash
# A longer campaign of random damage to saved code images than ctest runs:
# the unit tests of CodeImageFile's random damage over several seeds, each
# with COUNT damaged images (default 20000): every one must be refused,
# damage behind a checksum made to match too, since the image's seal covers
# every byte and its key is not in the file. Needs a build (tools/build.sh).
#   tools/image_damage_campaign/run.sh [first seed] [seeds] [count]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
tests="$here/build/arm/tests/vylo-unit-tests"
first=${1:-1}
seeds=${2:-4}
count=${3:-20000}
status=0
for ((seed = first; seed < first + seeds; seed++)); do
  if output=$(VYLO_IMAGE_DAMAGE_SEED=$seed VYLO_IMAGE_DAMAGE_COUNT=$count qemu-arm -cpu arm926 "$tests" \
      --gtest_filter='CodeImageFile.*Damage*' 2>&1); then
    result=passed
  else
    result=FAILED
    status=1
  fi
  echo "seed $seed: $(echo "$output" | grep 'refused:' | tr '\n' ' ' || echo 'no tally') ($result)"
done
exit $status

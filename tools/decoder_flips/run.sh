#!/usr/bin/env bash
# A longer run of seeded byte flips over the image decoders than ctest makes:
# COUNT flipped files per format (default 20000), each refused with
# IllegalArgumentException or OutOfMemoryError or decoded, never a crash or a
# hang. Needs a build (tools/build.sh).
#   tools/decoder_flips/run.sh [count]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
tests="$here/build/arm/tests/vylo-unit-tests"
VYLO_DECODER_FLIPS=${1:-20000} qemu-arm -cpu arm926 "$tests" \
  --gtest_filter='DecoderCorruptionTest.SeededByteFlips*' 2>&1 | grep -E 'refused|OK|FAILED|Failure'

#!/bin/sh
# The contact store's crash test as a longer campaign: a writer process is
# killed by SIGKILL ROUNDS times (50 in ctest), each at a random moment
# after its first acknowledged step.
# usage: pim_crash.sh ROUNDS [BUILD_DIR]
set -eu
rounds=${1:-2000}
build=${2:-$(dirname "$0")/../build/arm}
VYLO_PIM_CRASH_ROUNDS=$rounds exec qemu-arm -cpu arm926 "$build/tests/vylo-unit-tests" \
  --gtest_filter=PimStoreCrash.*

#!/usr/bin/env bash
# Prints decodes per second of a 240 x 320 PNG, GIF and JPEG (under qemu on a
# build machine, natively on an ARM device). Optional argument: seconds per
# figure.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
VYLO_BUILD_QUIET=1 "$here/tools/build.sh" >/dev/null
tests="$here/build/arm/tests/vylo-unit-tests"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert rose: -resize 240x320\! "$work/a.png"
convert rose: -resize 240x320\! -colors 256 "$work/a.gif"
convert rose: -resize 240x320\! -quality 85 "$work/a.jpg"
if [ "$(uname -m)" = armv7l ] || [ "$(uname -m)" = armv5tel ]; then run=("$tests"); else run=(qemu-arm -cpu arm926 "$tests"); fi
VYLO_DECODE_BENCH_DIR="$work" VYLO_DECODE_BENCH_SECONDS="${1:-2}" "${run[@]}" \
  --gtest_also_run_disabled_tests --gtest_filter='DecoderBench.*' | grep 'per second'

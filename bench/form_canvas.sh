#!/usr/bin/env bash
# Prints the frames per second of a Canvas shown in the form window
# (bench/form_canvas/CanvasFrames.java, on the test image): each frame a
# repaint and serviceRepaints, painted, copied to the screen image and handed
# to the form window. Also prints how many of them reached the window as a
# blit: at most one per 40 ms, the rest left to the deferred refresh. Headless,
# 240 x 320, under qemu on a build machine, natively on an ARM device.
# Optional argument: seconds to draw (default 5).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-5}
VYLO_BUILD_QUIET=1 "$here/tools/build.sh" >/dev/null
runner="$here/build/arm/tests/java-programs/vylo-test"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/home"
if [ "$(uname -m)" = armv7l ] || [ "$(uname -m)" = armv5tel ]; then run=(); else run=(qemu-arm -cpu arm926); fi
env -u DISPLAY VYLO_HOME="$work/home" VYLO_HEADLESS=1 VYLO_SCREEN=240x320 VYLO_FORM_TRACE="$work/trace" \
  "${run[@]}" "$runner" -Dcom.vylo.ams.Main.program=CanvasFrames "-Dvylo.bench.seconds=$seconds" |
  sed -n 's/^\[JAVA\]\(form canvas\)/\1/p'
blits=$(grep -c '^msg 0x807E flushRegion' "$work/trace" || true)
echo "frames blitted into the form window: $blits in about $seconds s, $((blits / seconds)) per second (at most 25)"

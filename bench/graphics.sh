#!/usr/bin/env bash
# Prints the frames per second of a Java scene (fills, lines, text and an
# alpha sprite blit, bench/graphics/GraphicsScene.java) drawn by the runtime
# into a 240 x 320 image, under qemu on a build machine, natively on an ARM
# device. The scene runs from a JAR, compiled by the runtime when it starts.
# Optional argument: seconds to draw (default 5).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
VYLO_BUILD_QUIET=1 "$here/tools/build.sh" >/dev/null
build="$here/build/arm"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/classes" "$work/home/files"
ecj -source 1.3 -target cldc1.1 -inlineJSR -encoding UTF-8 -nowarn \
  -bootclasspath "$build/classlib" -d "$work/classes" "$here/bench/graphics/GraphicsScene.java"
jar cf "$work/home/files/scene.jar" -C "$work/classes" .
if [ "$(uname -m)" = armv7l ] || [ "$(uname -m)" = armv5tel ]; then run=(); else run=(qemu-arm -cpu arm926); fi
VYLO_HOME="$work/home" "${run[@]}" "$build/vylo" -Dcom.vylo.ams.Main.suite=/scene.jar \
  -Dcom.vylo.ams.Main.program=GraphicsScene "-Dvylo.bench.seconds=${1:-5}" | sed 's/^\[JAVA\]//'

#!/usr/bin/env bash
# Prints the time to show an IMPLICIT List of 10,000 elements in the form
# window and to move its focus from the first row to the last and back by
# held Down and Up keys (bench/form_list/ListScroll.java, on the test image).
# Headless, 240 x 320, under qemu on a build machine, natively on an ARM
# device. Gives up after 15 minutes (a focus report lost on the way leaves
# the program waiting).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
VYLO_BUILD_QUIET=1 "$here/tools/build.sh" >/dev/null
runner="$here/build/arm/tests/java-programs/vylo-test"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/home"
{
  echo idle
  for _ in $(seq 9999); do echo "keydown down"; done
  echo "keyup down"
  echo idle
  for _ in $(seq 9999); do echo "keydown up"; done
  echo "keyup up"
} >"$work/script"
if [ "$(uname -m)" = armv7l ] || [ "$(uname -m)" = armv5tel ]; then run=(); else run=(qemu-arm -cpu arm926); fi
env -u DISPLAY VYLO_HOME="$work/home" VYLO_HEADLESS=1 VYLO_SCREEN=240x320 VYLO_IDLE_TIMEOUT_MS=600000 \
  VYLO_INPUT_SCRIPT="$work/script" timeout 900 "${run[@]}" "$runner" -Dcom.vylo.ams.Main.program=ListScroll |
  sed -n 's/^\[JAVA\]\(form list\)/\1/p'

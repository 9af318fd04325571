#!/bin/sh
# The pattern shot as ImageMagick sees it: identify reads it as a 240 x 320
# 8-bit PNG, and its pixels equal the golden image and a fresh drawing of it.
#   check_pattern_shot.sh "qemu command" shot-program fixtures-dir work-dir
# Exits 77 (skipped) without ImageMagick.
set -eu
qemu=$1 program=$2 fixtures=$3 work=$4
command -v identify >/dev/null && command -v compare >/dev/null || { echo "no ImageMagick: skipped"; exit 77; }
mkdir -p "$work"
$qemu "$program" "$work/shot.png"
described=$(identify -format '%m %w %h %z' "$work/shot.png")
[ "$described" = "PNG 240 320 8" ] || { echo "identify says: $described"; exit 1; }
"$fixtures/make_gdi_pattern.sh" "$work/drawn.png"
for image in "$fixtures/gdi_pattern.png" "$work/drawn.png"; do
  differing=$(compare -metric AE "$image" "$work/shot.png" null: 2>&1) || true
  [ "$differing" = 0 ] || { echo "$image: $differing pixels differ from the shot"; exit 1; }
done
echo "shot read by identify: $described; equal to the golden image"

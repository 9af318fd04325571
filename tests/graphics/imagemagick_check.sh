#!/usr/bin/env bash
# Draws each scene with the rasteriser and with ImageMagick (+antialias) and
# fails when a pixel drawn by one lies further than one pixel from every pixel
# the other drew. Skipped (77) without ImageMagick or python3.
# Usage: imagemagick_check.sh <raster-scenes binary> [emulator...]
set -euo pipefail
command -v convert >/dev/null && command -v python3 >/dev/null || exit 77
scenes_bin=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# scene for the rasteriser | ImageMagick draw arguments
cat > "$work/scenes" <<'LIST'
line 0 0 63 47|-fill none -stroke white -draw "line 0,0 63,47"
line 3 40 60 5|-fill none -stroke white -draw "line 3,40 60,5"
line 10 2 14 45|-fill none -stroke white -draw "line 10,2 14,45"
line -20 10 90 30|-fill none -stroke white -draw "line -20,10 90,30"
rect 5 6 30 20|-fill none -stroke white -draw "rectangle 5,6 35,26"
rect 40 2 1 9|-fill none -stroke white -draw "rectangle 40,2 41,11"
fillrect 5 6 30 20|-fill white -stroke none -draw "rectangle 5,6 34,25"
fillrect -5 -6 30 20|-fill white -stroke none -draw "rectangle -5,-6 24,13"
roundrect 4 4 40 30 20 16|-fill none -stroke white -draw "roundrectangle 4,4 44,34 10,8"
roundrect 10 3 30 30 30 30|-fill none -stroke white -draw "roundrectangle 10,3 40,33 15,15"
fillroundrect 4 4 40 30 20 16|-fill white -stroke none -draw "roundrectangle 4,4 43,33 10,8"
triangle 3 2 60 20 20 45|-fill white -stroke none -draw "polygon 3,2 60,20 20,45"
triangle 2 2 62 2 30 46|-fill white -stroke none -draw "polygon 2,2 62,2 30,46"
polygon 5 10 2 60 10 50 45 30 20 3 40|-fill white -stroke none -draw "polygon 10,2 60,10 50,45 30,20 3,40"
LIST

cut -d'|' -f1 "$work/scenes" | "$@" "$scenes_bin" > "$work/ours.raw"
i=0
while IFS='|' read -r scene draw; do
  eval "convert -size 64x48 xc:black +antialias $draw -threshold 50% -depth 8 gray:\"$work/theirs.$i.raw\""
  i=$((i + 1))
done < "$work/scenes"

python3 - "$work" "$i" <<'PY'
import sys
work, count = sys.argv[1], int(sys.argv[2])
W, H = 64, 48
ours = open(f"{work}/ours.raw", "rb").read()
scenes = [l.split("|")[0] for l in open(f"{work}/scenes").read().splitlines()]
if len(ours) != W * H * count:
    sys.exit(f"rasteriser wrote {len(ours)} bytes for {count} scenes")
failed = False
for n in range(count):
    a = ours[n * W * H:(n + 1) * W * H]
    b = open(f"{work}/theirs.{n}.raw", "rb").read()
    def near(img, x, y):
        return any(0 <= x + dx < W and 0 <= y + dy < H and img[(y + dy) * W + x + dx]
                   for dx in (-1, 0, 1) for dy in (-1, 0, 1))
    far = [(x, y) for y in range(H) for x in range(W)
           if bool(a[y * W + x]) != bool(b[y * W + x])
           and not near(b if a[y * W + x] else a, x, y)]
    drawn = sum(1 for p in a if p)
    print(f"{scenes[n]}: {drawn} pixels, {len(far)} far from ImageMagick's")
    if far or drawn == 0:
        failed = True
        print("  for example", far[:5])
sys.exit(1 if failed else 0)
PY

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

# Arcs: ImageMagick's angles run clockwise, ours counter-clockwise; pies are
# paths from the centre. Outlines cover columns x..x + w, fills x..x + w - 1.
python3 - >> "$work/scenes" <<'ARCS'
import math
scenes = ["arc 4 4 56 40 0 360", "arc 4 4 56 40 30 100", "arc 10 2 41 43 200 120", "arc 4 6 55 35 300 150",
          "arc 20 4 20 40 90 180", "arc -20 -10 80 60 10 300",
          "fillarc 4 4 56 40 0 400", "fillarc 4 4 56 40 30 100", "fillarc 10 2 41 43 200 120",
          "fillarc 4 6 55 35 300 150", "fillarc 20 4 21 40 90 180", "fillarc 6 3 50 42 45 270"]
for scene in scenes:
    kind, *v = scene.split()
    x, y, w, h, start, extent = map(int, v)
    if kind == "fillarc":
        w, h = w - 1, h - 1
    cx, cy, rx, ry = x + w / 2, y + h / 2, w / 2, h / 2
    if extent >= 360:
        paint = "-fill white -stroke none" if kind == "fillarc" else "-fill none -stroke white"
        print(f'{scene}|{paint} -draw "ellipse {cx},{cy} {rx},{ry} 0,360"')
    elif kind == "arc":
        print(f'{scene}|-fill none -stroke white -draw "ellipse {cx},{cy} {rx},{ry} {-(start + extent)},{-start}"')
    else:
        point = lambda a: (cx + rx * math.cos(math.radians(a)), cy - ry * math.sin(math.radians(a)))
        (x0, y0), (x1, y1) = point(start), point(start + extent)
        large = 1 if extent > 180 else 0
        print(f"{scene}|-fill white -stroke none -draw \"path 'M {cx},{cy} L {x0:.3f},{y0:.3f} "
              f"A {rx},{ry} 0 {large},0 {x1:.3f},{y1:.3f} Z'\"")
ARCS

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

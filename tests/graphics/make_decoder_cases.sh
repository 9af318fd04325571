#!/usr/bin/env bash
# Makes the decoders' cases: images made by ImageMagick, netpbm and cjpeg
# next to the fixtures, and for each one the reference pixels of an
# independent decoder (ImageMagick for PNG, GIF and WBMP, djpeg for JPEG) as
# 16-bit big-endian RGBA. Writes OUT/cases.txt: "format width height image
# reference", one image a line.
set -euo pipefail
fixtures=$1
out=$2
made="$out/made"
refs="$out/refs"
rm -rf "$out"
mkdir -p "$made" "$refs"

# PNG: every colour type and depth, interlaced and not.
rose() { convert rose: -resize 23x17\! "$@"; }
for il in none png; do
  for d in 1 2 4 8 16; do rose -colorspace gray -depth "$d" -define png:color-type=0 -define png:bit-depth="$d" -interlace "$il" "$made/grey$d-$il.png"; done
  for d in 8 16; do
    rose -depth "$d" -define png:color-type=2 -define png:bit-depth="$d" -interlace "$il" "$made/rgb$d-$il.png"
    rose -colorspace gray -alpha set -channel A -fx 'i/w' +channel -depth "$d" -define png:color-type=4 \
      -define png:bit-depth="$d" -interlace "$il" "$made/greyalpha$d-$il.png"
    rose -alpha set -channel A -fx 'j/h' +channel -depth "$d" -define png:color-type=6 -define png:bit-depth="$d" \
      -interlace "$il" "$made/rgba$d-$il.png"
  done
  for n in 2 4 16 256; do rose -colors "$n" -define png:color-type=3 -interlace "$il" "$made/palette$n-$il.png"; done
  # Palettes with tRNS 0 and 255 only, and with partial alpha.
  convert -size 16x12 xc:red -fill blue -draw 'rectangle 3,3 12,8' -fill lime -draw 'point 1,1' -transparent blue \
    -define png:color-type=3 -interlace "$il" "$made/keyed-palette-$il.png"
  convert -size 16x12 xc:red -fill '#0000ff80' -draw 'rectangle 3,3 12,8' -fill lime -draw 'point 1,1' \
    -define png:color-type=3 -interlace "$il" "$made/partial-palette-$il.png"
done

# GIF: plain, interlaced, transparent, animated, and one whose table is local.
rose -colors 64 "$made/plain.gif"
rose -colors 64 -interlace GIF "$made/interlaced.gif"
convert -size 17x10 xc:red -fill blue -draw 'rectangle 3,3 12,6' -transparent blue "$made/transparent.gif"
convert \( rose: -resize 23x17\! \) \( rose: -resize 23x17\! -negate \) -loop 0 "$made/animated.gif"
python3 - "$made/plain.gif" "$made/local-table.gif" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
packed = data[10]
size = 3 * (2 << (packed & 7))
table = data[13:13 + size]
head = data[:10] + bytes([packed & 0x70]) + data[11:13]
pos = 13 + size
while data[pos] == 0x21:  # extensions before the image
    pos += 2
    while data[pos]:
        pos += data[pos] + 1
    pos += 1
desc = data[pos:pos + 10]
desc = desc[:9] + bytes([0x80 | (packed & 7)])
open(sys.argv[2], 'wb').write(head + data[13 + size:pos] + desc + table + data[pos + 10:])
PY

# WBMP: ImageMagick's and netpbm's.
rose -monochrome "$made/rose.wbmp"
convert rose: -resize 9x5\! -monochrome pbm:- | pbmtowbmp > "$made/width9.wbmp"
convert rose: -resize 70x3\! -monochrome pbm:- | pbmtowbmp > "$made/wide.wbmp"

# JPEG with a restart marker after every MCU.
convert rose: -depth 8 "$made/rose.ppm"
cjpeg -restart 1 -quality 80 "$made/rose.ppm" > "$made/restart.jpg"
rm "$made/rose.ppm"

cases="$out/cases.txt"
: > "$cases"
add() {
  local format=$1 image=$2 ref
  ref="$refs/$(basename "$image").rgba"
  if [ "$format" = jpeg ]; then
    djpeg -pnm "$image" 2>/dev/null | convert - -depth 16 -endian MSB "rgba:$ref"
    size=$(djpeg -pnm "$image" 2>/dev/null | identify -format '%w %h' -)
  elif [ "$format" = png ]; then
    # ImageMagick would apply the file's gamma and colour chunks; the decoder
    # takes the samples as they are.
    python3 - "$image" "$ref.png" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
out, pos = [data[:8]], 8
while pos + 8 <= len(data):
    n = struct.unpack('>I', data[pos:pos + 4])[0]
    if data[pos + 4:pos + 8] not in (b'gAMA', b'cHRM', b'sRGB', b'iCCP'):
        out.append(data[pos:pos + 12 + n])
    pos += 12 + n
open(sys.argv[2], 'wb').write(b''.join(out))
PY
    convert "$ref.png" -depth 16 -endian MSB "rgba:$ref"
    rm "$ref.png"
    size=$(identify -format '%w %h' "$image")
  else
    convert "$image[0]" -depth 16 -endian MSB "rgba:$ref"
    size=$(identify -format '%w %h' "$image[0]")
  fi
  echo "$format $size $image $ref" >> "$cases"
}
for f in "$fixtures"/pngsuite/*.png "$made"/*.png; do add png "$f"; done
for f in "$fixtures"/go/*.gif "$made"/*.gif; do add gif "$f"; done
for f in "$made"/*.wbmp; do add wbmp "$f"; done
for f in "$fixtures"/go/*.jpeg "$made"/*.jpg; do
  case "$f" in *cmyk*) continue ;; esac  # refused by the decoder: a case of its own
  add jpeg "$f"
done

#!/usr/bin/env bash
# Writes the ZIP fixtures of the tests (tests/fixtures/zip): member files,
# and archives of them made by the host's jar and zip tools. members/ holds
# what `unzip -p` gives for every member of every archive (the jar's
# manifest included); tests/tools/zip_fixtures_check.sh checks that again.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
out="$here/tests/fixtures/zip"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/members/text" "$work/members/data"
python3 - "$work/members" <<'PY'
import random, sys
root = sys.argv[1]
rng = random.Random(1164)
words = "deflate window match literal length distance block huffman stored tree code".split()
with open(root + "/text/lines.txt", "w") as f:
    for n in range(160):
        f.write("line %d: %s\n" % (n, " ".join(rng.choice(words) for _ in range(rng.randint(2, 9)))))
walk, v = bytearray(), 128
for _ in range(4000):
    v = (v + rng.randint(-3, 3)) & 0xFF
    walk.append(v)
open(root + "/data/walk.bin", "wb").write(walk)
# A block seen again 20 KB later: beyond a 16 KB window, inside a 32 KB one.
block = bytes(rng.randrange(256) for _ in range(1000))
filler = bytes(rng.choice(b"0123456789abcdef") for _ in range(20000))
open(root + "/data/far.bin", "wb").write(block + filler + block + filler[:2000])
open(root + "/one.txt", "w").write("x")
open(root + "/empty.txt", "w").write("")
PY
touch -d 2020-01-01 $(find "$work/members")
(cd "$work/members" && jar --create --file "$work/by-jar.jar" .)
(cd "$work/members" && zip -q -r -X -9 "$work/by-zip-9.zip" . && zip -q -r -X -1 "$work/by-zip-1.zip" .)
rm -rf "$out"
mkdir -p "$out/members"
cp "$work"/by-jar.jar "$work"/by-zip-9.zip "$work"/by-zip-1.zip "$out/"
for archive in "$out"/*.jar "$out"/*.zip; do
  unzip -Z1 "$archive" | grep -v '/$' | while read -r name; do
    mkdir -p "$(dirname "$out/members/$name")"
    unzip -p "$archive" "$name" > "$out/members/$name"
  done
done
ls -lR "$out"

#!/usr/bin/env bash
# Ringing tones written by a test encoder of the bit-stream field table
# (ringing_tone_encoder.py: notes 1-12 and pauses, octaves 0-3, tempo
# indices 0 and 31, volume 0, duration indices 6 and 7, styles, several
# patterns, and seeded random tones), converted to MIDI by NokiaTones on
# Vylo and read by python3-mido: each file holds the keys, start times and
# lengths the encoder worked out (skipped, status 77, without python3-mido).
#   nokia_tone_check.sh <emulator and runner...>
set -euo pipefail
python=/usr/bin/python3
[ -x "$python" ] && "$python" -c 'import mido' 2>/dev/null || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
here=$(cd "$(dirname "$0")" && pwd)
"$python" - "$here" "$work" <<'PY'
import json, random, sys
sys.path.insert(0, sys.argv[1])
from ringing_tone_encoder import any_note_kept, encode, expected_notes
octaves = [[('scale', o)] + [('note', v, 2) for v in range(1, 13)] + [('note', 0, 3)] for o in range(4)]
tones = [
    octaves,
    [[('tempo', 0), ('note', 10, 0), ('note', 0, 1), ('note', 1, 5)], [('tempo', 31), ('note', 10, 0), ('note', 0, 4)]],
    [[('note', 1, 2), ('volume', 0), ('note', 2, 2), ('note', 0, 1), ('volume', 15), ('note', 3, 2)]],
    [[('note', 5, 6), ('note', 6, 7), ('note', 0, 6), ('note', 7, 3), ('note', 14, 2), ('note', 8, 3)]],
    [[('style', 2), ('scale', 2), ('note', 12, 1)], [('note', 12, 1)]],
]
random.seed(141)
for _ in range(20):
    patterns = []
    for _ in range(random.randint(1, 4)):
        instructions = []
        for _ in range(random.randint(0, 12)):
            kind = random.choice(['note', 'note', 'note', 'scale', 'style', 'tempo', 'volume'])
            if kind == 'note':
                instructions.append(('note', random.randint(0, 15), random.randint(0, 7)))
            elif kind == 'tempo':
                instructions.append(('tempo', random.randint(0, 31)))
            elif kind == 'volume':
                instructions.append(('volume', random.choice([0, 1, 7, 15])))
            else:
                instructions.append((kind, random.randint(0, 3)))
        patterns.append(instructions)
    tones.append(patterns)
with open(sys.argv[2] + '/tones.json', 'w') as out:
    json.dump([[encode(p).hex(), expected_notes(p), any_note_kept(p)] for p in tones], out)
PY
hexes=$("$python" -c 'import json, sys; print(",".join(t[0] for t in json.load(open(sys.argv[1]))))' "$work/tones.json")
mkdir -p "$work/home"
VYLO_HOME="$work/home" "$@" -Dcom.vylo.ams.Main.program=NokiaTones "-DNokiaTones.hex=$hexes" > "$work/out.txt"
"$python" - "$work" <<'PY'
import io, json, sys
import mido
work = sys.argv[1]
tones = json.load(open(work + '/tones.json'))
lines = [l for l in open(work + '/out.txt').read().replace('[JAVA]', '').splitlines() if l]
failures = 0
if len(lines) != len(tones):
    print('%d tones, %d answers:\n%s' % (len(tones), len(lines), '\n'.join(lines)))
    sys.exit(1)
for (tone, expected, collected), line in zip(tones, lines):
    expected = [tuple(n) for n in expected]
    if line == 'no note':
        got = line
        ok = not collected
    elif line.startswith('midi '):
        # Keys, starts and lengths in milliseconds as mido plays the file.
        song = mido.MidiFile(file=io.BytesIO(bytes.fromhex(line[5:])))
        got, on, t = [], {}, 0.0
        for msg in song:
            t += msg.time
            if msg.type == 'note_on' and msg.velocity > 0:
                on[msg.note] = t
            elif msg.type in ('note_off', 'note_on'):
                start = on.pop(msg.note)
                got.append((msg.note, round(start * 1000), round((t - start) * 1000)))
        ok = collected and got == expected
    else:
        got, ok = line, False
    print('%s: %s%s' % (tone, got, '' if ok else '  <-- expected %s' % (expected if collected else 'no note')))
    failures += 0 if ok else 1
print('%d tones, %d differ' % (len(tones), failures))
sys.exit(1 if failures else 0)
PY

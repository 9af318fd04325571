#!/usr/bin/env bash
# Runs ToneSequences in its dump mode (the PCM of the sequence -2 1 69 64),
# wraps the samples as an 11025 Hz mono WAV with Python's wave module and has
# sox check it: 22000 samples, the spectrum's peak at 440 Hz within one bin,
# the peak amplitude within 0.2 dB of 80 % of full scale (skipped, status 77,
# without sox or python3).
#   tone_pcm_check.sh <emulator and runner...>
set -euo pipefail
python=/usr/bin/python3
command -v sox >/dev/null && [ -x "$python" ] || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
VYLO_HOME="$work" "$@" -Dcom.vylo.ams.Main.program=ToneSequences -DToneSequences.dump=1 > "$work/dump.txt"
"$python" - "$work/dump.txt" "$work/tone.wav" <<'PY'
import sys, wave
# The console marks each piece of a long line with [JAVA]: drop the marks.
text = open(sys.argv[1]).read().replace('[JAVA]', '')
lines = [l.split() for l in text.splitlines() if l.startswith('pcm ')]
pcm = b''.join(bytes.fromhex(l[1]) for l in lines)
out = wave.open(sys.argv[2], 'wb')
out.setnchannels(1)
out.setsampwidth(2)
out.setframerate(11025)
out.writeframes(pcm)
out.close()
PY
sox "$work/tone.wav" -n stat 2> "$work/stat.txt"
sox "$work/tone.wav" -n stat -freq 2> "$work/freq.txt" || true
"$python" - "$work/stat.txt" "$work/freq.txt" <<'PY'
import math, sys
stat = dict(l.split(':', 1) for l in open(sys.argv[1]) if ':' in l)
samples = int(stat['Samples read'])
peak = max(float(stat['Maximum amplitude']), -float(stat['Minimum amplitude']))
best = (0.0, 0.0)
for line in open(sys.argv[2]):
    parts = line.split()
    if len(parts) == 2:
        try:
            f, m = float(parts[0]), float(parts[1])
        except ValueError:
            continue
        if m > best[1]:
            best = (f, m)
bin_width = 11025 / 4096
db = 20 * math.log10(peak / 0.8)
print('samples %d, spectrum peak %.2f Hz (bin %.2f Hz), peak amplitude %.6f (%.3f dB from 80 %%)'
      % (samples, best[0], bin_width, peak, db))
ok = samples == 22000 and abs(best[0] - 440) <= bin_width and abs(db) <= 0.2
sys.exit(0 if ok else 1)
PY

#!/usr/bin/env bash
# Makes WAV files with sox (8 and 16 bits, mono and stereo, 8000-48000 Hz,
# a 60 s 44.1 kHz stereo file, and sox's default 32-bit extensible, u-law,
# IMA ADPCM and float outputs), has WavFileList read them from Vylo's file
# system, and checks every line against soxi -D (within 1 ms) and Python's
# wave module (format, data bytes, the bytes at 30 s); the four refused
# encodings must give "Media format Error" (skipped, status 77, without sox
# or python3).
#   wav_sox_check.sh <emulator and runner...>
set -euo pipefail
python=/usr/bin/python3
command -v sox >/dev/null && command -v soxi >/dev/null && [ -x "$python" ] || exit 77
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
dir="$home/files/media"
mkdir -p "$dir"
make() { # name, then sox output options, then the synth length
  local name=$1 length=$2
  shift 2
  sox -R -n "$@" "$dir/$name" synth "$length" sine 300-2000 vol 0.5 2>/dev/null
}
for bits in 8 16; do
  for channels in 1 2; do
    for rate in 8000 11025 22050 44100 48000; do
      make "pcm-$bits-$channels-$rate.wav" 0.737 -b "$bits" -c "$channels" -r "$rate"
    done
  done
done
make long-60s.wav 60 -b 16 -c 2 -r 44100
make refused-default-32.wav 0.1 -r 8000
make refused-ulaw.wav 0.1 -e u-law -r 8000
make refused-ima-adpcm.wav 0.1 -e ima-adpcm -r 8000
make refused-float.wav 0.1 -e floating-point -r 8000
VYLO_HOME="$home" "$@" -Dcom.vylo.ams.Main.program=WavFileList > "$home/out.txt"
"$python" - "$dir" "$home/out.txt" <<'PY'
import os, subprocess, sys, wave
folder, output = sys.argv[1], sys.argv[2]
# The console marks each piece of a long line with [JAVA]: drop the marks.
lines = [l for l in open(output).read().replace('[JAVA]', '').splitlines() if l]
names = sorted(n for n in os.listdir(folder) if n.endswith('.wav'))
failures = 0
if len(lines) != len(names):
    print('expected %d lines, got %d' % (len(names), len(lines)))
    sys.exit(1)
for name, line in zip(names, lines):
    got_name, text = line.split(': ', 1)
    text = text.split(' | ')[0]
    path = folder + '/' + name
    ok = got_name == name
    if name.startswith('refused'):
        ok = ok and text.startswith('Media format Error: ')
    else:
        fields = text.split()
        pairs = fields[:]
        if 'at30s' in pairs:
            del pairs[pairs.index('at30s'):pairs.index('at30s') + 3]
        got = dict(zip(pairs[0::2], pairs[1::2]))
        seconds = float(subprocess.check_output(['soxi', '-D', path]).decode())
        w = wave.open(path, 'rb')
        frames, rate, channels, width = w.getnframes(), w.getframerate(), w.getnchannels(), w.getsampwidth()
        ok = ok and abs(int(got['duration']) - seconds * 1000) <= 1
        ok = ok and (int(got['channels']), int(got['rate']), int(got['bits'])) == (channels, rate, 8 * width)
        ok = ok and int(got['data']) == frames * channels * width == int(got['read'])
        if 'at30s' in fields:
            at = fields.index('at30s')
            w.setpos(30 * rate)
            expected = w.readframes(2).hex()
            data_start = int(got['start'])
            ok = ok and int(fields[at + 1]) == data_start + 30 * rate * channels * width
            ok = ok and fields[at + 2] == expected
            print('%s: seekTime(30000) at byte %s reads %s (wave module: %s)' % (name, fields[at + 1], fields[at + 2], expected))
        print('%s: %s ms, soxi -D %.6f s%s' % (name, got['duration'], seconds, '' if ok else '  <-- differs'))
    if not ok:
        print('%s: %s  <-- differs' % (name, text))
        failures += 1
print('%d files, %d differ' % (len(names), failures))
sys.exit(1 if failures else 0)
PY

#!/usr/bin/env bash
# Nokia sounds played into WAV files (NokiaSoundPlayback): Sound(440, 1000)
# is a 42-byte MIDI file that python3-mido reads as controller 7 = 127,
# program 75, then one note of key 69 lasting 1000 ms; played, it sounds
# 1 s (plus the synthesizer's 30 ms release) at 440 Hz by sox. A WAV sox
# makes, played as FORMAT_WAV at gain 255, comes out as its source: length
# within one stream chunk, RMS and peak within 0.1 dB, the same spectrum
# peak. Each play reports playing (0), then stopped (1) at its end, then
# uninitialized (3) once released (skipped, status 77, without sox or python3-mido).
#   nokia_sound_check.sh <emulator and runner...>
set -euo pipefail
python=/usr/bin/python3
command -v sox >/dev/null && [ -x "$python" ] && "$python" -c 'import mido' 2>/dev/null || exit 77
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
dir="$home/files/media"
sink="$home/sink"
mkdir -p "$dir" "$sink"
printf '[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvale\\VYlo Trel\\StorageCards\\]\nFolders=media\n' > "$home/registry"
sox -R -n -b 16 -c 1 -r 22050 "$dir/sox.wav" synth 0.8 sine 1000 vol 0.5 2>/dev/null
VYLO_HOME="$home" "$@" -Dcom.vylo.ams.Main.program=com.nokia.mid.sound.NokiaSoundPlayback "-Dvylo.audio=wav:$sink" \
  > "$home/out.txt"
PYTHONPATH="$(dirname "$0")" "$python" - "$dir/sox.wav" "$sink" "$home/out.txt" <<'PY'
import io, math, os, re, subprocess, sys
from sox_figures import db, figures
import mido
source, sink, output = sys.argv[1:]
lines = [l for l in open(output).read().replace('[JAVA]', '').splitlines() if l]
outputs = sorted((f for f in os.listdir(sink) if f.endswith('.wav')), key=lambda f: int(f.split('-')[0]))
CHUNK = 22048
problems = []

print('\n'.join(lines))
if lines[1:] != ['tone states 0 1 3', 'wav states 0 1 3'] or not lines[0].startswith('tone '):
    problems.append('expected the tone, then states 0 1 3 for each play')
if len(outputs) != 2:
    problems.append('%d output files, expected 2' % len(outputs))
    print('\n'.join('  <-- ' + p for p in problems))
    sys.exit(1)

data = bytes.fromhex(lines[0].split()[1])
song = mido.MidiFile(file=io.BytesIO(data))
t, messages = 0.0, []
for msg in song:
    t += msg.time
    if not msg.is_meta:
        messages.append((round(t * 1000), msg.type, msg.dict().get('control'), msg.dict().get('value'),
                         msg.dict().get('program'), msg.dict().get('note'), msg.dict().get('velocity')))
expected = [(0, 'control_change', 7, 127, None, None, None), (0, 'program_change', None, None, 75, None, None),
            (0, 'note_on', None, None, None, 69, 64), (1000, 'note_off', None, None, None, 69, 64)]
print('tone file: %d bytes, %s' % (len(data), messages))
if len(data) != 42 or messages != expected:
    problems.append('expected 42 bytes: %s' % expected)

length, rms, peak, freq = figures(sink + '/' + outputs[0])
print('tone output: %.4f s at %.0f Hz' % (length, freq))
if not 1.0 <= length <= 1.06 or abs(freq - 440) > 10:
    problems.append('tone output not 1 s at 440 Hz')

sl, sr, sp, sf = figures(source)
ol, orms, op, of = figures(sink + '/' + outputs[1])
print('wav output: %.4f s RMS %.6f peak %.6f at %.0f Hz; source %.4f s RMS %.6f peak %.6f at %.0f Hz'
      % (ol, orms, op, of, sl, sr, sp, sf))
if abs(ol - sl) > CHUNK / (22050 * 2) or db(orms, sr) > 0.1 or db(op, sp) > 0.1 or abs(of - sf) > 0.02 * sf:
    problems.append('wav output differs from its source')
print('\n'.join('  <-- ' + p for p in problems))
sys.exit(1 if problems else 0)
PY

#!/usr/bin/env bash
# Plays WAV files sox makes (8 and 16 bits, mono and stereo, 8000-44100 Hz)
# through WavPlayback with the audio output set to WAV files, and checks
# each output file against its source with sox: length within one stream
# chunk, RMS and peak within 0.1 dB, the same frequency of the spectrum's
# peak; three times the length for setLoopCount(3); the events "started"
# then "endOfMedia" (three of each when looping), each loop's "started" at a media time near 0 and its
# "endOfMedia" near the duration, then "closed", and getDuration equal to
# soxi -D; and Manager.playTone(69, 1000, 100) one second at 440 Hz (skipped, status 77, without sox or python3).
#   wav_player_check.sh <emulator and runner...>
set -euo pipefail
python=/usr/bin/python3
command -v sox >/dev/null && command -v soxi >/dev/null && [ -x "$python" ] || exit 77
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
dir="$home/files/media"
sink="$home/sink"
mkdir -p "$dir" "$sink"
printf '[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvale\\VYlo Trel\\StorageCards\\]\nFolders=media\n' > "$home/registry"
make() { # name, length, then sox output options
  local name=$1 length=$2
  shift 2
  sox -R -n "$@" "$dir/$name" synth "$length" sine 440 vol 0.5 2>/dev/null
}
make a-16-2-44100.wav 0.6 -b 16 -c 2 -r 44100
make b-8-1-8000.wav 0.9 -b 8 -c 1 -r 8000
make c-16-1-11025.wav 0.7 -b 16 -c 1 -r 11025
make d-8-2-22050.wav 0.5 -b 8 -c 2 -r 22050
VYLO_HOME="$home" VYLO_AUDIO="wav:$sink" VYLO_AUDIO_CLOCK=driven "$@" -Dcom.vylo.ams.Main.program=WavPlayback > "$home/out.txt"
PYTHONPATH="$(dirname "$0")" "$python" - "$dir" "$sink" "$home/out.txt" <<'PY'
import math, os, re, subprocess, sys
from sox_figures import db, figures
folder, sink, output = sys.argv[1:]
lines = [l for l in open(output).read().replace('[JAVA]', '').splitlines() if l]
outputs = sorted(os.listdir(sink), key=lambda n: int(n.split('-')[0]))
CHUNK = 22048

failures = 0
# Every file made above is played at least once: no plays at all is no pass.
made = len([n for n in os.listdir(folder) if n.endswith('.wav')])
if len(lines) != len(outputs) or len(lines) < made:
    print('%d plays, %d output files, %d files made' % (len(lines), len(outputs), made))
    print('\n'.join(lines))
    sys.exit(1)
for line, out in zip(lines, outputs):
    if line == 'tone 69 1000 100':
        ol, orms, op, of = figures(sink + '/' + out)
        ok = abs(ol - 1.0) <= 0.01 and abs(of - 440) <= 10
        print('playTone(69, 1000, 100): output %.4f s at %.0f Hz%s' % (ol, of, '' if ok else '  <-- not 1 s at 440 Hz'))
        failures += 0 if ok else 1
        continue
    m = re.match(r'play (\S+) (\S+): duration (-?\d+), state (\d+), events: (.*)$', line)
    if not m:
        print('unexpected line: ' + line)
        failures += 1
        continue
    name, mode, duration, state, events = m.groups()
    src = folder + '/' + name
    loops = 3 if mode == 'loop3' else 1
    seconds = float(subprocess.check_output(['soxi', '-D', src]).decode())
    rate = int(subprocess.check_output(['soxi', '-r', src]).decode())
    channels = int(subprocess.check_output(['soxi', '-c', src]).decode())
    bits = int(subprocess.check_output(['soxi', '-b', src]).decode())
    chunk_seconds = CHUNK / (rate * channels * bits / 8)
    sl, sr, sp, sf = figures(src)
    ol, orms, op, of = figures(sink + '/' + out)
    kinds = [e.split()[0] for e in events.split(', ')]
    problems = []
    if abs(ol - loops * sl) > chunk_seconds:
        problems.append('length %.4f s, source %.4f s x %d' % (ol, sl, loops))
    if db(orms, sr) > 0.1 or db(op, sp) > 0.1:
        problems.append('RMS %.6f peak %.6f, source %.6f %.6f' % (orms, op, sr, sp))
    if abs(of - sf) > 0.02 * sf:
        problems.append('spectrum peak %.0f Hz, source %.0f Hz' % (of, sf))
    if abs(int(duration) - seconds * 1e6) > 1000:
        problems.append('duration %s us, soxi -D %.6f s' % (duration, seconds))
    expected = ['started', 'endOfMedia'] * loops
    if mode == 'stopstart':
        expected = ['started', 'stopped', 'started', 'endOfMedia']
    expected.append('closed')
    if kinds != expected or state != '300':
        problems.append('events %s, state %s' % (kinds, state))
    # Each loop plays from media time 0 to the duration; a resumed start goes on
    # from where the stop left it.
    times = [(e.split()[0], int(e.split()[1])) for e in events.split(', ') if len(e.split()) == 2]
    for i, (kind, t) in enumerate(times):
        resumed = mode == 'stopstart' and i == 2
        if kind == 'started' and not resumed and t > chunk_seconds * 1e6:
            problems.append('started at media time %d us, not near 0' % t)
        if kind == 'endOfMedia' and abs(t - seconds * 1e6) > chunk_seconds * 1e6:
            problems.append('endOfMedia at media time %d us, duration %.6f s' % (t, seconds))
    print('%s %s: output %.4f s RMS %.6f peak %.6f at %.0f Hz; source %.4f s RMS %.6f peak %.6f at %.0f Hz; %s'
          % (name, mode, ol, orms, op, of, sl, sr, sp, sf, events))
    for p in problems:
        print('  <-- ' + p)
    failures += 1 if problems else 0
print('%d plays, %d differ' % (len(lines), failures))
sys.exit(1 if failures else 0)
PY

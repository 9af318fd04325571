#!/usr/bin/env bash
# Plays media through the engines alone (MediaEnginePlays) into "wav:"
# outputs and checks each output against an independent tool: WAV files sox
# makes (8 and 16 bits, mono and stereo, 8000-44100 Hz; one started again
# after its end, one paused and resumed) against soxi and sox stat (length
# within one chunk, RMS and peak within 0.1 dB, the spectrum's peak within
# one bin); MIDI files of abc2midi and csvmidi against python3-mido's
# length (the output sounds from that length to 50 ms past it); tone
# sequences against their hand-worked durations (11 samples per ms). Every
# play must end with one end-of-media event per start (skipped, status 77,
# without sox, abc2midi, csvmidi or python3-mido).
#   engine_sox_check.sh <emulator and runner...>
set -euo pipefail
python=/usr/bin/python3
for tool in sox soxi abc2midi csvmidi; do command -v "$tool" >/dev/null || exit 77; done
[ -x "$python" ] && "$python" -c 'import mido' 2>/dev/null || exit 77
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
dir="$home/files/media"
sinks="$home/sinks"
mkdir -p "$dir" "$sinks"
sine() { # name, seconds, then sox output options
  local name=$1 seconds=$2
  shift 2
  sox -R -n "$@" "$dir/$name" synth "$seconds" sine 1000 vol 0.5 2>/dev/null
}
for bits in 8 16; do
  for channels in 1 2; do
    for rate in 8000 11025 22050 44100; do
      sine "pcm-$bits-$channels-$rate.wav" 0.6 -b "$bits" -c "$channels" -r "$rate"
    done
  done
done
sine twice-16-1-22050.wav 0.5 -b 16 -c 1 -r 22050
sine pause-16-2-44100.wav 1.5 -b 16 -c 2 -r 44100
printf 'X:1\nT:Eight quarters\nM:4/4\nL:1/4\nQ:1/4=120\nK:C\nCDEF GABc|\n' > "$home/quarters.abc"
abc2midi "$home/quarters.abc" -o "$dir/quarters.mid" >/dev/null
csvmidi > "$dir/held-a4.mid" <<'CSV'
0, 0, Header, 1, 1, 480
1, 0, Start_track
1, 0, Title_t, "Held A"
1, 0, Tempo, 500000
1, 0, Program_c, 0, 0
1, 0, Note_on_c, 0, 69, 110
1, 1920, Note_off_c, 0, 69, 0
1, 1920, End_track
0, 0, End_of_file
CSV
VYLO_HOME="$home" "$@" -Dcom.vylo.ams.Main.program=MediaEnginePlays "-Dvylo.audio=wav:$sinks" -Dvylo.audio.clock=driven > "$home/out.txt"
PYTHONPATH="$(dirname "$0")" "$python" - "$dir" "$sinks" "$home/out.txt" <<'PY'
import math, os, re, subprocess, sys, wave
from sox_figures import db, figures
import mido
folder, sinks, output = sys.argv[1:]
# The console marks each piece of a long line with [JAVA]: drop the marks.
lines = [l for l in open(output).read().replace('[JAVA]', '').splitlines() if l]
outputs = sorted((f for f in os.listdir(sinks) if f.endswith('.wav')), key=lambda f: int(f.split('-')[0]))
TONE_SAMPLES_PER_MS = 11
CHUNK = 22048

def frames(path):
    w = wave.open(path, 'rb')
    return w.getnframes(), w.getframerate(), w.getnchannels() * w.getsampwidth(), w.readframes(w.getnframes())

def audible_seconds(path):
    n, rate, width, data = frames(path)
    last = 0
    for i in range(0, len(data) - 1, 2):
        if data[i] or data[i + 1]:
            last = i // width + 1
    return last / rate

failures = 0
def check(ok, line, why):
    global failures
    if not ok:
        failures += 1
        print('FAIL %s: %s' % (why, line))

# Every file made above is played at least once: no plays at all is no pass.
made = len(os.listdir(folder))
if len(lines) != len(outputs) or len(lines) < made:
    print('%d plays, %d outputs, %d files made:' % (len(lines), len(outputs), made))
    print('\n'.join(lines))
    sys.exit(1)
for line, out in zip(lines, outputs):
    sink = os.path.join(sinks, out)
    kind, name = line.split()[0], line.split()[1]
    fields = re.match(r'\S+ \S+ (?:table (\d+) )?duration (-?\d+) events(.*?)(?: items(.*))?$', line)
    check(fields is not None, line, 'line')
    if fields is None:
        continue
    table, duration, events, items = fields.group(1), int(fields.group(2)), fields.group(3).split(), fields.group(4)
    starts = 2 if name.startswith('twice-') else 1
    check(events == ['end'] * starts, line, 'one end of media per start')
    if kind == 'wav':
        source = os.path.join(folder, name)
        seconds = float(subprocess.check_output(['soxi', '-D', source]).decode())
        check(0 <= seconds * 1000 - duration < 1, line, 'duration %.4f s' % seconds)
        n, rate, width, _ = frames(source)
        m, sink_rate, sink_width, _ = frames(sink)
        check((sink_rate, sink_width) == (rate, width), line, 'output format %d Hz %d bytes' % (sink_rate, sink_width))
        check(abs(m * sink_width - starts * n * width) <= CHUNK, line, 'output of %d frames for %d' % (m, starts * n))
        _, rms, peak, freq = figures(source)
        _, sink_rms, sink_peak, sink_freq = figures(sink)
        check(db(sink_rms, rms) <= 0.1 and db(sink_peak, peak) <= 0.1, line,
              'RMS %f peak %f against %f %f' % (sink_rms, sink_peak, rms, peak))
        check(abs(sink_freq - freq) <= rate / 4096.0, line, 'spectrum peak %.1f Hz against %.1f Hz' % (sink_freq, freq))
    elif kind == 'midi':
        length = mido.MidiFile(os.path.join(folder, name)).length
        check(abs(duration - length * 1000) < 1, line, 'duration against %.4f s' % length)
        heard = audible_seconds(sink)
        check(length <= heard < length + 0.05, line, 'sounds for %.4f s against %.4f s' % (heard, length))
        if name == 'held-a4.mid':
            check(' track1=Held A' in (items or ''), line, 'track name')
    else:
        ms = int(table)
        check(abs(duration - ms) <= 1, line, 'duration against the table (the PCM length rounds down)')
        m = frames(sink)[0]
        check(m == ms * TONE_SAMPLES_PER_MS, line, 'output of %d samples' % m)
    print(line)
sys.exit(1 if failures else 0)
PY

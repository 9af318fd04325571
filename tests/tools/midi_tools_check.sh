#!/usr/bin/env bash
# MIDI files made by other tools, read by MidiFiles on Vylo, and the files
# MidiFileBuilder writes, read by python3-mido:
# - abc2midi's output names its track with the tune's title ("track1");
# - karaoke lyrics written by mido come out as one "lyrics" item;
# - text events of a mido file with tempo changes are placed in time as mido
#   places them (within 1 ms);
# - the builder's two-track file has, by mido and by the host JVM's
#   javax.sound.midi, the notes (milliseconds, keys, velocities) the program
#   described.
# Skipped (status 77) without abc2midi or python3-mido; the host JVM's
# reading is left out without java.
#   midi_tools_check.sh <emulator and runner...>
set -euo pipefail
python=/usr/bin/python3
command -v abc2midi >/dev/null && [ -x "$python" ] && "$python" -c 'import mido' 2>/dev/null || exit 77
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() { VYLO_HOME="$work/home" "$@"; }
mkdir -p "$work/home"
printf 'X:1\nT:Speed the Plough\nM:4/4\nL:1/8\nQ:1/4=120\nK:G\nGABc dedB|dedB dedB|\n' > "$work/tune.abc"
abc2midi "$work/tune.abc" -o "$work/tune.mid" >/dev/null
"$python" - "$work" <<'PY'
import mido, random, sys
work = sys.argv[1]
# Karaoke: a title text, then lyrics syllables in a second track.
k = mido.MidiFile(type=1, ticks_per_beat=96)
t0 = mido.MidiTrack([mido.MetaMessage('text', text='@KMIDI KARAOKE FILE'),
                     mido.MetaMessage('text', text='@TSpeed the Plough'),
                     mido.MetaMessage('set_tempo', tempo=400000)])
t1 = mido.MidiTrack()
for i, s in enumerate(['Speed ', 'the ', 'plough, ', 'boys']):
    t1.append(mido.MetaMessage('lyrics', text=s, time=0 if i == 0 else 48))
    t1.append(mido.Message('note_on', note=60 + i, velocity=90, time=0))
    t1.append(mido.Message('note_off', note=60 + i, velocity=0, time=48))
k.tracks += [t0, t1]
k.save(work + '/karaoke.mid')
# Tempo map: tempos whose milliseconds per tick are exact in 1/256 units at
# 480 ticks per quarter, events on multiples of 16 ticks.
random.seed(7)
m = mido.MidiFile(type=0, ticks_per_beat=480)
track = mido.MidiTrack()
for i in range(40):
    delta = 16 * random.randint(0, 60) if i else 0
    if i % 5 == 0:
        track.append(mido.MetaMessage('set_tempo', tempo=random.choice([600000, 750000, 300000, 450000]), time=delta))
        delta = 0
    track.append(mido.MetaMessage('instrument_name', name='n%d' % i, time=delta))
m.tracks.append(track)
m.save(work + '/tempo.mid')
PY
runner=("$@")
describe() { VYLO_HOME="$work/home" "${runner[@]}" -Dcom.vylo.ams.Main.program=MidiFiles "-DMidiFiles.hex=$(od -An -tx1 -v "$1" | tr -d ' \n')"; }
for f in tune karaoke tempo; do
  describe "$work/$f.mid" > "$work/$f.txt"
done
VYLO_HOME="$work/home" "${runner[@]}" -Dcom.vylo.ams.Main.program=MidiFiles -DMidiFiles.dump=1 > "$work/built.txt"
here=$(cd "$(dirname "$0")" && pwd)
host_java=$(command -v java || true)
"$python" - "$work" "$host_java" "$here/MidiHostRead.java" <<'PY'
import mido, re, subprocess, sys
work, java, reader = sys.argv[1], sys.argv[2], sys.argv[3]
failures = []
def items(name):
    # The console marks each piece of a long line with [JAVA]: drop the marks.
    line = open('%s/%s.txt' % (work, name)).read().replace('[JAVA]', '')
    return line, re.findall(r"(\w+): '(.*?)' at (-?\d+) ms", line)
def check(ok, what):
    print(('ok    ' if ok else 'FAILS ') + what)
    if not ok:
        failures.append(what)

line, found = items('tune')
title = [m.name for m in mido.MidiFile(work + '/tune.mid').tracks[0] if m.type == 'track_name']
check(('track1', title[0], '0') in found, 'abc2midi: track1 is %r (mido: %r): %s' % (title[0], title, line.strip()))

line, found = items('karaoke')
k = mido.MidiFile(work + '/karaoke.mid')
lyrics = ''.join(m.text for t in k.tracks for m in t if m.type == 'lyrics')
got = [v for key, v, _ in found if key == 'lyrics']
check(got == [lyrics], 'mido karaoke: one lyrics item %r (mido: %r)' % (got, lyrics))
check(('title', '@TSpeed the Plough', '0') in found, 'mido karaoke: the @T text is the title')

line, found = items('tempo')
t = 0.0
expected = {}
for m in mido.MidiFile(work + '/tempo.mid'):
    t += m.time
    if m.type == 'instrument_name':
        expected[m.name] = t * 1000
worst = max(abs(int(ms) - expected[v]) for key, v, ms in found if key == 'instrument1')
check(len(found) == len(expected) and worst <= 1,
      'tempo map: %d text events placed as mido places them, worst %.3f ms apart' % (len(found), worst))

hexline = [l for l in open(work + '/built.txt').read().replace('[JAVA]', '').splitlines() if l.startswith('midi ')][0]
open(work + '/built.mid', 'wb').write(bytes.fromhex(hexline.split()[1].replace(':', '')))
b = mido.MidiFile(work + '/built.mid')
t = 0.0
events = []
for m in b:
    t += m.time
    if m.type in ('note_on', 'note_off'):
        events.append((round(t * 1000, 3), m.type, m.note, m.velocity))
    elif m.type in ('program_change', 'control_change'):
        events.append((round(t * 1000, 3), m.type) + ((m.program,) if m.type == 'program_change' else (m.control, m.value)))
want = [(0, 'program_change', 19), (0, 'control_change', 7, 100)]
for on, off, key, velocity in [(0, 250, 60, 100), (375, 625, 64, 90), (625, 1125, 67, 80), (2125, 5125, 72, 127),
                               (5125, 5126, 71, 1)]:
    want += [(on, 'note_on', key, velocity), (off, 'note_off', key, velocity)]
start = 500
for i in range(8):
    want += [(start, 'note_on', 36 + i, 64), (start + 200 + 100 * i, 'note_off', 36 + i, 64)]
    start += 200 + 100 * i
check(b.type == 1 and len(b.tracks) == 2 and b.ticks_per_beat == 500 and sorted(events) == sorted(want),
      'builder: mido reads type %d, %d tracks, %d ticks per quarter, %d events as written' % (b.type, len(b.tracks),
      b.ticks_per_beat, len(events)))
if sorted(events) != sorted(want):
    print('  mido:    ', sorted(events))
    print('  expected:', sorted(want))
# The host JVM's javax.sound.midi reads the same file: the same events at
# the same ticks (one tick is one millisecond at 500 ticks per quarter).
if java:
    lines = subprocess.check_output([java, reader, work + '/built.mid']).decode().splitlines()
    host = []
    for l in lines[1:]:
        f = l.split()
        if f[0] == 'event':
            command, d1, d2 = int(f[3]), int(f[4]), int(f[5])
            kind = {0x90: 'note_on', 0x80: 'note_off', 0xC0: 'program_change', 0xB0: 'control_change'}[command]
            host.append((int(f[2]), kind) + ((d1,) if command == 0xC0 else (d1, d2)))
    check(lines[0] == 'type 1 division 0.0 resolution 500' and sorted(host) == sorted(want),
          'builder: javax.sound.midi reads "%s" and %d events as written' % (lines[0], len(host)))
    lines = subprocess.check_output([java, reader, work + '/tune.mid']).decode().splitlines()
    check('meta 0 0 3 Speed the Plough' in lines, 'abc2midi: javax.sound.midi finds the title as the track name too')
sys.exit(1 if failures else 0)
PY

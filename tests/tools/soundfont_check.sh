#!/usr/bin/env bash
# MIDI through the General MIDI bank set-up installs, checked against the
# bank's own data (tests/tools/soundfont_check.py reads it). One-note files
# python3-mido makes, played by MidiBankPlayback into WAV files: a piano
# (program 0, key 60), a looped violin (program 40, key 69) and a kick and a
# hi-hat on channel 10. Each output is the note's sample read at the key's
# pitch, times a gain (a line fitted per span of the synthesizer, at most 2.5
# off); it lasts to the song's end plus at most the 30 ms fade; its gain
# starts at the zone's attenuation (0.4 of it), the velocity's and the
# volume's curves and the pan, falls at the decay's rate to the sustain,
# holds there, and falls at the release's rate after the note-off; the
# violin sounds at 440 Hz by sox. Then the piano and two noise effects
# started together through a stand-in aplay: one aplay, and each frame of
# its stream is the piano's output and the effects, summed and saturated.
# Both runs play on the driven audio clock, so that what reaches the files
# and the stand-in does not depend on how busy the machine is.
#   soundfont_check.sh <emulator and runner...>
set -euo pipefail
python=/usr/bin/python3
bank=/usr/share/sounds/sf2/TimGM6mb.sf2
command -v sox >/dev/null && [ -x "$python" ] && "$python" -c 'import mido' 2>/dev/null || exit 77
[ -f "$bank" ] || { echo "no $bank: tools/setup.sh installs timgm6mb-soundfont"; exit 1; }
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
card='[HKEY_LOCAL_MACHINE\SOFTWARE\Quorvale\VYlo Trel\StorageCards\]\nFolders=media\n'
mkdir -p "$home/one/files/media" "$home/one/sink" "$home/two/files/media" "$home/two/bin"
printf "$card" > "$home/one/registry"
printf "$card" > "$home/two/registry"
"$python" - "$home/one/files/media" "$home/two/files/media" <<'PY'
import random, struct, sys, wave
import mido
one, two = sys.argv[1:]
def note(path, channel, program, key, seconds, end):
    song = mido.MidiFile(ticks_per_beat=480)
    track = mido.MidiTrack()
    song.tracks.append(track)
    track.append(mido.MetaMessage('set_tempo', tempo=500000))
    track.append(mido.Message('program_change', channel=channel, program=program, time=0))
    track.append(mido.Message('note_on', channel=channel, note=key, velocity=100, time=0))
    track.append(mido.Message('note_off', channel=channel, note=key, velocity=0, time=round(seconds * 960)))
    track.append(mido.MetaMessage('end_of_track', time=round((end - seconds) * 960)))
    song.save(path)
note(one + '/a-piano.mid', 0, 0, 60, 1.0, 1.5)
note(one + '/b-violin.mid', 0, 40, 69, 2.0, 2.5)
note(one + '/c-kick.mid', 9, 0, 36, 0.5, 1.0)
note(one + '/d-hihat.mid', 9, 0, 42, 0.5, 1.0)
note(two + '/a-music.mid', 0, 0, 60, 1.0, 1.5)
r = random.Random(104)
for name, rate, channels, seconds in (('effect-1.wav', 22050, 1, 1.2), ('effect-2.wav', 11025, 2, 0.3)):
    w = wave.open(two + '/' + name, 'wb')
    w.setnchannels(channels)
    w.setsampwidth(2)
    w.setframerate(rate)
    w.writeframes(struct.pack('<%dh' % (int(rate * seconds) * channels),
                              *[r.randint(-24000, 24000) for _ in range(int(rate * seconds) * channels)]))
    w.close()
PY
printf '#!/bin/sh\necho "$@" >> "%s/args"\ncat > "%s/played"\n' "$home/two" "$home/two" > "$home/two/bin/aplay"
chmod +x "$home/two/bin/aplay"
VYLO_HOME="$home/one" "$@" -Dcom.vylo.ams.Main.program=MidiBankPlayback "-Dvylo.audio=wav:$home/one/sink" -Dvylo.audio.clock=driven \
  "-Dvylo.midi.soundfont=$bank" > "$home/one/out.txt"
VYLO_HOME="$home/two" PATH="$home/two/bin:$PATH" "$@" -Dcom.vylo.ams.Main.program=MidiBankPlayback \
  -Dvylo.audio=alsa -Dvylo.audio.clock=driven "-Dvylo.midi.soundfont=$bank" > "$home/two/out.txt"
PYTHONPATH="$(dirname "$0")" "$python" - "$bank" "$home" <<'PY'
import math, os, struct, sys
from soundfont_check import Bank, RATE, fit, read_wav, seconds, slope, spans
from sox_figures import loudest_frequency
bank_path, home = sys.argv[1:]
bank = Bank(bank_path)
failures = 0
def check(ok, what):
    global failures
    print(('ok   ' if ok else 'FAIL ') + what)
    failures += 0 if ok else 1

lines = [l for l in open(home + '/one/out.txt').read().replace('[JAVA]', '').splitlines() if l]
print('\n'.join('  ' + l for l in lines))
sink = home + '/one/sink'
outputs = sorted(os.listdir(sink), key=lambda n: int(n.split('-')[0]))
notes = [('a-piano.mid', 0, 0, 60, 1.0, 1.5), ('b-violin.mid', 0, 40, 69, 2.0, 2.5),
         ('c-kick.mid', 128, 0, 36, 0.5, 1.0), ('d-hihat.mid', 128, 0, 42, 0.5, 1.0)]
check(len(outputs) == len(notes) and all(l.endswith(': endOfMedia') for l in lines), '%d outputs, each play to its end' % len(outputs))
piano = None
for (name, b, program, key, off, end), out in zip(notes, outputs):
    rate, channels, sides = read_wav(os.path.join(sink, out))
    check((rate, channels) == (RATE, 2), '%s: %d Hz, %d channels: the bank synthesizer' % (name, rate, channels))
    if channels != 2:
        continue
    if name == 'a-piano.mid':
        piano = sides
    regions = bank.regions(b, program, key, 100)
    check(len(regions) == 1, '%s: one zone of the bank sounds (%d)' % (name, len(regions)))
    r, g = regions[0], regions[0]['g']
    frames = len(sides[0])
    ref = bank.read_at_pitch(r, key, frames)
    off_frame, end_frame = int(off * 1000000) * RATE // 1000000, int(end * 1000000) * RATE // 1000000
    grid = spans([0, off_frame, end_frame, frames])
    worst = max(fit(side, ref, grid)[0] for side in sides)
    check(worst <= 2.5, '%s: the sample %s read at key %d, times a gain: %.2f off at most' % (name, r['name'], key, worst))
    check(end_frame <= frames <= end_frame + RATE * 30 // 1000 + 32,
          '%s: %.4f s, the song lasts %.1f s' % (name, frames / RATE, end))
    if r['mode'] == 0:
        last = max(i for i in range(frames) if sides[0][i] or sides[1][i])
        check(len(ref) - 32 <= last < len(ref), '%s: sounds as long as its sample at the pitch: %d frames of %d'
              % (name, last + 1, len(ref)))
    # The envelope, from the fitted gains of the left side.
    _, gains = fit(sides[0], ref, grid)
    pan = max(-500, min(500, g[17]))
    level = (-0.4 * max(0, min(1440, g[48])) / 10 + 2 * 40 * math.log10(100 / 127)
             + 20 * math.log10(math.cos((pan + 500) / 1000 * math.pi / 2)))
    attacked = seconds(g[33]) + seconds(g[34])
    ahd = attacked + seconds(g[35] + g[39] * (60 - key))
    full = [20 * math.log10(a) for t, a in gains if attacked + 0.005 <= t <= min(ahd, off, len(ref) / RATE) - 0.002]
    if full:
        check(max(abs(h - level) for h in full) <= 0.2,
              '%s: attacked to %.2f to %.2f dB (%.2f expected)' % (name, min(full), max(full), level))
    decay = seconds(g[36] + g[40] * (60 - key))
    sustain = max(0, min(1440, g[37])) / 10
    decay_end = min(off, ahd + decay * sustain / 100, len(ref) / RATE)
    window = [(t, a) for t, a in gains if ahd + 0.005 <= t <= decay_end - 0.005]
    if decay_end - ahd >= 0.02 and len(window) > 4:
        s = slope(window)
        start = sum(20 * math.log10(a) - s * (t - ahd) for t, a in window) / len(window)
        check(abs(s + 100 / decay) <= 0.1 * 100 / decay and abs(start - level) <= 0.3,
              '%s: decays from %.2f dB (%.2f expected) at %.1f dB/s (%.1f expected)' % (name, start, level, s, -100 / decay))
    held = [20 * math.log10(a) for t, a in gains if ahd + decay * sustain / 100 + 0.01 <= t <= min(off, len(ref) / RATE) - 0.005]
    if held:
        check(max(abs(h - (level - sustain)) for h in held) <= 0.2,
              '%s: held at %.2f to %.2f dB (%.2f expected)' % (name, min(held), max(held), level - sustain))
    release = seconds(g[38])
    window = [(t, a) for t, a in gains if off + 0.005 <= t <= off + min(0.2, release * 0.4)]
    if len(window) > 4:
        s = slope(window)
        check(abs(s + 100 / release) <= 0.1 * 100 / release,
              '%s: released at %.1f dB/s (%.1f expected)' % (name, s, -100 / release))
    if name == 'b-violin.mid':
        f = loudest_frequency(os.path.join(sink, out))
        check(abs(f - 440) <= RATE / 4096, '%s: the loudest line at %.1f Hz' % (name, f))

# Together: one aplay, whose stream is the piano's output and the two effects, summed and saturated.
lines = [l for l in open(home + '/two/out.txt').read().replace('[JAVA]', '').splitlines() if l]
print('\n'.join('  ' + l for l in lines))
check(lines == ['play a-music.mid effect-1.wav effect-2.wav: endOfMedia, endOfMedia, endOfMedia'], 'three players at once')
args = open(home + '/two/args').read().splitlines()
check(args == ['-q -t raw -f S16_LE -r 22050 -c 2 -B 80000 -'], 'one aplay: %s' % args)
raw = open(home + '/two/played', 'rb').read()
played = struct.unpack('<%dh' % (len(raw) // 2), raw[:len(raw) // 4 * 4])
stream = [played[0::2], played[1::2]]
_, _, one = read_wav(home + '/two/files/media/effect-1.wav')
_, _, two = read_wav(home + '/two/files/media/effect-2.wav')
effects = [[one[0], one[0]], [[], []]]
for side in range(2):  # at twice the rate: a frame halfway between each two
    for j, v in enumerate(two[side]):
        if j:
            effects[1][side].append(two[side][j - 1] + ((v - two[side][j - 1]) * 16384 >> 15))
        effects[1][side].append(v)
def correlate(ref):  # noise has one sharp peak
    best, at = None, 0
    for o in range(0, len(stream[0]) - len(ref[0]) + 1):
        score = sum(ref[0][i] * stream[0][o + i] for i in range(128))
        if best is None or score > best:
            best, at = score, o
    return at
placed = [[0] * (len(stream[0]) + len(piano[0])) for _ in range(2)]
def place(source, at):
    for side in range(2):
        for i, v in enumerate(source[side]):
            placed[side][at + i] += v
starts = [correlate(e) for e in effects]
for e, at in zip(effects, starts):
    place(e, at)
clip = lambda v: max(-32768, min(32767, v))
music = None
lead = next(i for i, v in enumerate(piano[0]) if v)
for o in range(0, len(stream[0]) - len(piano[0]) + 1):
    if all(abs(stream[0][o + i] - clip(placed[0][o + i] + piano[0][i])) <= 1 for i in range(lead, lead + 64)):
        music = o
        break
check(music is not None, 'the piano is in the stream')
if music is not None:
    place(piano, music)
    wrong = sum(1 for side in range(2) for f in range(len(stream[0])) if abs(stream[side][f] - clip(placed[side][f])) > 1)
    clipped = sum(1 for side in range(2) for f in range(len(stream[0])) if placed[side][f] != clip(placed[side][f]))
    check(wrong == 0 and clipped > 0, 'every frame of %d is the sum: piano at %d, effects at %s; %d samples saturated'
          % (len(stream[0]), music, starts, clipped))
sys.exit(1 if failures else 0)
PY

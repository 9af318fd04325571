#!/usr/bin/env bash
# Prints the time from a player's start() to its first sound in the mixed
# output (bench/audio/AudioLatency.java, on the test image): ten starts of a
# prefetched WAV player and ten of a prefetched MIDI player (a piano note of
# the SoundFont bank, or the built-in synthesizer without one). A stand-in
# aplay first on PATH notes the wall-clock time at which each sound's first
# frame reaches it. Of that time, the engine's start waits 75 ms for its
# reader thread before the native start; the mix places a new sound 10 ms
# ahead. The host's aplay and sound card add their own buffer (80 ms) after
# the stream. Under qemu on a build machine, natively on an ARM device.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
VYLO_BUILD_QUIET=1 "$here/tools/build.sh" >/dev/null
runner="$here/build/arm/tests/java-programs/vylo-test"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/files/media" "$work/bin"
printf '[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvale\\VYlo Trel\\StorageCards\\]\nFolders=media\n' > "$work/registry"
sox -R -n -b 16 -c 1 -r 22050 "$work/files/media/click.wav" synth 0.1 sine 1000 vol 0.5 2>/dev/null
/usr/bin/python3 - "$work/files/media/note.mid" <<'PY'
import sys
import mido
song = mido.MidiFile(ticks_per_beat=480)
track = mido.MidiTrack()
song.tracks.append(track)
track.append(mido.Message('note_on', note=72, velocity=100, time=0))
track.append(mido.Message('note_off', note=72, velocity=0, time=96))
song.save(sys.argv[1])
PY
# The stand-in: the time of every frame that sounds after 100 ms or more of silence.
cat > "$work/bin/aplay" <<PY
#!/usr/bin/python3
import os, sys, time
out = open("$work/onsets", "w")
quiet = 1 << 30
while True:
    data = os.read(0, 65536)
    if not data:
        break
    now = time.time()
    for i in range(0, len(data) - 3, 4):
        if data[i:i + 4] == b'\\0\\0\\0\\0':
            quiet += 1
            continue
        if quiet >= 2205:
            out.write('%.4f\\n' % now)
            out.flush()
        quiet = 0
PY
chmod +x "$work/bin/aplay"
if [ "$(uname -m)" = armv7l ] || [ "$(uname -m)" = armv5tel ]; then run=(); else run=(qemu-arm -cpu arm926); fi
VYLO_HOME="$work" PATH="$work/bin:$PATH" VYLO_AUDIO=alsa "${run[@]}" "$runner" \
  -Dcom.vylo.ams.Main.program=AudioLatency > "$work/out.txt"
/usr/bin/python3 - "$work/out.txt" "$work/onsets" <<'PY'
import sys
starts = [l.split()[2:] for l in open(sys.argv[1]) if l.startswith('[JAVA]audio: start')]
onsets = [float(l) for l in open(sys.argv[2])]
if len(starts) != len(onsets):
    print('audio: %d starts, %d sounds heard' % (len(starts), len(onsets)))
    sys.exit(1)
for kind in ('wav', 'midi'):
    ms = sorted((onset - int(at) / 1000) * 1000 for (k, at), onset in zip(starts, onsets) if k == kind)
    print('%s: start() to the first sound in the mixed output, ms: median %.0f, least %.0f, most %.0f (%d starts)'
          % (kind, ms[len(ms) // 2], ms[0], ms[-1], len(ms)))
PY

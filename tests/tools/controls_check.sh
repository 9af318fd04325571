#!/usr/bin/env bash
# Plays through the media controls (MediaControlPlays) into "wav:" outputs
# and measures them with sox: a sine WAV at levels 100 and 50 differs by
# 6.0 +- 0.2 dB in RMS; muted halfway it is loud before and silent after the
# mute; a stop time of 500 ms leaves 0.5 s (within 50 ms) and "stoppedAtTime"
# near 500,000 us, without "stopped"; a stop time already passed stops at
# once; a tone sequence set by ToneControl sounds for its 2 s. The title of a
# WAV whose INFO list Python writes with an INAM entry, the controls a WAV
# player offers, and no stop-time trace on the console unless the media
# debug property is set (skipped, status 77, without sox or python3).
#   controls_check.sh <emulator and runner...>
set -euo pipefail
python=/usr/bin/python3
command -v sox >/dev/null && [ -x "$python" ] || exit 77
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
dir="$home/files/media"
sink="$home/sink"
debug_sink="$home/debug-sink"
mkdir -p "$dir" "$sink" "$debug_sink"
printf '[HKEY_LOCAL_MACHINE\\SOFTWARE\\Quorvale\\VYlo Trel\\StorageCards\\]\nFolders=media\n' > "$home/registry"
sox -R -n -b 16 -c 2 -r 44100 "$dir/sine.wav" synth 2 sine 440 vol 0.5 2>/dev/null
"$python" - "$dir/named.wav" <<'PY'
import struct, sys
pcm = b'\0\0' * 800
# Without the customary terminating zero, which the title would keep.
entry = b'INAM' + struct.pack('<I', 10) + b'Night Song'
info = b'INFO' + entry
body = (b'WAVE' + b'fmt ' + struct.pack('<IHHIIHH', 16, 1, 1, 8000, 16000, 2, 16)
        + b'LIST' + struct.pack('<I', len(info)) + info + b'data' + struct.pack('<I', len(pcm)) + pcm)
open(sys.argv[1], 'wb').write(b'RIFF' + struct.pack('<I', len(body)) + body)
PY
VYLO_HOME="$home" "$@" -Dcom.vylo.ams.Main.program=MediaControlPlays "-Dvylo.audio=wav:$sink" > "$home/out.txt"
VYLO_HOME="$home" "$@" -Dcom.vylo.ams.Main.program=MediaControlPlays "-Dvylo.audio=wav:$debug_sink" \
  -Dcom.vylo.media.debug=true > "$home/debug.txt"
PYTHONPATH="$(dirname "$0")" "$python" - "$dir" "$sink" "$home/out.txt" "$home/debug.txt" <<'PY'
import math, os, re, subprocess, sys
from sox_figures import stat
folder, sink, output, debug_output = sys.argv[1:]
read = lambda path: [l for l in open(path, errors='replace').read().replace('[JAVA]', '').splitlines() if l]
lines, debug_lines = read(output), read(debug_output)
outputs = sorted(os.listdir(sink), key=lambda n: int(n.split('-')[0]))
TRACE = ('BEGIN: CoreBasicPlayer', 'deltaS=', 'hasExpired? m=', 'run: m=', 'run: wait=')

failures = 0
def check(ok, what):
    global failures
    print(('ok   ' if ok else 'FAIL ') + what)
    failures += 0 if ok else 1

plays = [l for l in lines if '; events: ' in l]
for l in lines:
    print('  ' + l)
if len(plays) != 6 or len(outputs) < 6:
    print('%d plays, %d outputs' % (len(plays), len(outputs)))
    sys.exit(1)
out = [os.path.join(sink, o) for o in outputs]
events = [p.split('; events: ')[1] for p in plays]

_, rms100, _ = stat(out[0])
_, rms50, _ = stat(out[1])
gap = 20 * math.log10(rms100 / rms50) if rms50 > 0 else 99
check(abs(gap - 6.0) <= 0.2, 'levels 100 and 50: %s and %s, RMS %.5f and %.5f, %.2f dB apart'
      % (plays[0].split(';')[0], plays[1].split(';')[0], rms100, rms50, gap))

muted_at = int(re.search(r'muted at (\d+)', plays[2]).group(1)) / 1e6
length, _, _ = stat(out[2])
_, before, _ = stat(out[2], 'trim', '0', '%.3f' % (muted_at - 0.2))
_, _, after_peak = stat(out[2], 'trim', '%.3f' % (muted_at + 0.2))
check(before > 0.3 and after_peak == 0 and abs(length - 2.0) < 0.1,
      'muted at %.3f s: RMS %.4f before, peak %.4f after, %.3f s in all' % (muted_at, before, after_peak, length))

length, _, _ = stat(out[3])
stopped = [int(t) for t in re.findall(r'stoppedAtTime (\d+)', events[3])]
kinds = [e.split()[0] for e in events[3].split(', ')]
check(abs(length - 0.5) <= 0.05 and len(stopped) == 1 and abs(stopped[0] - 500000) <= 50000
      and kinds == ['started', 'stoppedAtTime', 'closed'] and 'state 300' in plays[3],
      'stop time 500 ms: %.3f s in the sink; %s' % (length, plays[3]))

set_at = int(re.search(r'set at (\d+)', plays[4]).group(1))
length, _, _ = stat(out[4])
stopped = [int(t) for t in re.findall(r'stoppedAtTime (\d+)', events[4])]
check(len(stopped) == 1 and 0 <= stopped[0] - set_at <= 100000 and abs(length - set_at / 1e6) <= 0.1,
      'stop time passed: %.3f s in the sink; %s' % (length, plays[4]))

length, rms, _ = stat(out[5])
check(abs(length - 2.0) <= 0.01 and rms > 0.05 and 'duration 2000000' in plays[5]
      and 'endOfMedia' in events[5], 'tone sequence: %.4f s, RMS %.4f; %s' % (length, rms, plays[5]))

check('metadata title: Night Song' in lines, 'title of the INAM entry')
check('metadata composer: bad key name' in lines, 'absent key')
check('controls: metadata, stop time, volume' in lines, 'controls of a WAV player')
check(not [l for l in lines if l.startswith(TRACE)], 'no stop-time trace on the console')
check(all([l for l in debug_lines if l.startswith(t)] for t in TRACE),
      'the trace with com.vylo.media.debug=true: %d lines' % len([l for l in debug_lines if l.startswith(TRACE)]))
sys.exit(1 if failures else 0)
PY

# The checks of tests/tools/soundfont_check.sh, against the SoundFont bank's
# own data: a reader of the bank's presets, instruments, zones and samples,
# and the sample a note plays, read at the note's pitch as the voice reads
# it (positions in 32.32, 15-bit linear interpolation, the loop's end
# followed by its start).
import math
import struct
import wave

RATE = 22050
DEFAULTS = {8: 13500, 21: -12000, 23: -12000, 25: -12000, 26: -12000, 27: -12000, 28: -12000, 30: -12000,
            33: -12000, 34: -12000, 35: -12000, 36: -12000, 38: -12000, 46: -1, 47: -1, 56: 100, 58: -1}
NOT_OFFSET = {0, 1, 2, 3, 4, 12, 45, 50, 41, 43, 44, 46, 47, 53, 54, 57, 58}


def signed(v):
    return v - 65536 if v >= 32768 else v


class Bank:
    def __init__(self, path):
        data = open(path, 'rb').read()
        assert data[:4] == b'RIFF' and data[8:12] == b'sfbk', 'not a SoundFont bank'
        self.chunks = {}
        self._walk(data, 12, 8 + struct.unpack_from('<I', data, 4)[0])
        start, size = self.chunks['smpl']
        self.samples = struct.unpack_from('<%dh' % (size // 2), data, start)
        table = lambda name, fmt: list(struct.iter_unpack(fmt, data[self.chunks[name][0]:sum(self.chunks[name])]))
        phdr, inst = table('phdr', '<20sHHHIII'), table('inst', '<20sH')
        pbag, ibag, pgen, igen = table('pbag', '<HH'), table('ibag', '<HH'), table('pgen', '<HH'), table('igen', '<HH')
        self.shdr = table('shdr', '<20sIIIIIBbHH')
        self.instruments = [self._zones(inst[i][1], inst[i + 1][1], ibag, igen, 53) for i in range(len(inst) - 1)]
        self.presets = {(p[2], p[1]): self._zones(p[3], phdr[i + 1][3], pbag, pgen, 41) for i, p in enumerate(phdr[:-1])}

    def _walk(self, data, start, end):
        at = start
        while at + 8 <= end:
            cid, size = data[at:at + 4].decode('latin-1'), struct.unpack_from('<I', data, at + 4)[0]
            if cid == 'LIST':
                self._walk(data, at + 12, at + 8 + size)
            else:
                self.chunks.setdefault(cid, (at + 8, size))
            at += 8 + size + (size & 1)

    @staticmethod
    def _zones(first, last, bags, gens, link):
        glob, zones = {}, []
        for b in range(first, last):
            z = {oper: amount for oper, amount in gens[bags[b][0]:bags[b + 1][0]]}
            if link in z:
                zones.append(z)
            elif b == first:
                glob = z
        return glob, zones

    @staticmethod
    def _covers(z, key, velocity):
        k, v = z.get(43, 0x7f00), z.get(44, 0x7f00)
        return (k & 0xff) <= key <= (k >> 8) and (v & 0xff) <= velocity <= (v >> 8)

    def regions(self, bank, program, key, velocity):
        pglob, pzones = self.presets[(bank, program)]
        out = []
        for pz in (z for z in pzones if self._covers(z, key, velocity)):
            iglob, izones = self.instruments[pz[41]]
            for iz in (z for z in izones if self._covers(z, key, velocity)):
                g = {}
                for n in range(61):
                    g[n] = signed(iz.get(n, iglob.get(n, DEFAULTS.get(n, 0) & 0xffff)))
                    if n not in NOT_OFFSET:
                        g[n] += signed(pz.get(n, pglob.get(n, 0)))
                name, start, end, ls, le, rate, pitch, correction, _, _ = self.shdr[iz[53]]
                offset = lambda base, fine, coarse: base + g[fine] + 32768 * g[coarse]
                r = {'g': g, 'start': max(offset(start, 0, 4), 0), 'end': min(offset(end, 1, 12), len(self.samples)),
                     'loop_start': offset(ls, 2, 45), 'loop_end': offset(le, 3, 50), 'rate': rate,
                     'root': g[58] if 0 <= g[58] <= 127 else (pitch if pitch <= 127 else 60), 'correction': correction,
                     'mode': 0 if g[54] & 3 == 2 else g[54] & 3, 'name': name.split(b'\0')[0].decode('latin-1')}
                if r['mode'] and not r['start'] <= r['loop_start'] < r['loop_end'] <= r['end']:
                    r['mode'] = 0
                out.append(r)
        return out

    def read_at_pitch(self, r, key, frames):
        """The region's sample as a voice of the key reads it: up to frames values, fewer where it ends."""
        g, s = r['g'], self.samples
        sound_key = g[46] if 0 <= g[46] <= 127 else key
        cents = (sound_key - r['root']) * g[56] + g[51] * 100 + g[52] + r['correction']
        step = int(min(2 ** (cents / 1200) * r['rate'] / RATE, 64.0) * 4294967296.0)
        looping, end, ls, le = r['mode'] != 0, r['end'], r['loop_start'], r['loop_end']
        pos, out = r['start'] << 32, []
        while len(out) < frames:
            i = pos >> 32
            s0 = s[i]
            s1 = s[ls] if looping and i + 1 >= le else (0 if i + 1 >= end else s[i + 1])
            out.append(s0 + ((s1 - s0) * ((pos >> 17) & 0x7fff) >> 15))
            pos += step
            if looping and pos >> 32 >= le:
                pos = (ls << 32) + (pos - (le << 32)) % ((le - ls) << 32)
            elif not looping and pos >> 32 >= end:
                break
        return out


def seconds(timecents):
    return 2 ** (max(-12000, min(8000, timecents)) / 1200)


def read_wav(path):
    w = wave.open(path, 'rb')
    n, channels = w.getnframes(), w.getnchannels()
    values = struct.unpack('<%dh' % (n * channels), w.readframes(n))
    return w.getframerate(), channels, [values[i::channels] for i in range(channels)]


def fit(out, ref, spans):
    """Per span, the gain a + b*i that takes the reference to the output;
    the largest difference left, and (span end in seconds, gain) pairs."""
    worst, gains = 0.0, []
    for start, end in spans:
        if end > len(ref) or max(abs(v) for v in ref[start:end]) < 256:
            continue
        n = end - start
        sums = [0.0] * 5  # v*v, i*v*v, i*i*v*v, v*o, i*v*o
        for i in range(n):
            v, o = ref[start + i], out[start + i]
            sums[0] += v * v
            sums[1] += i * v * v
            sums[2] += i * i * v * v
            sums[3] += v * o
            sums[4] += i * v * o
        det = sums[0] * sums[2] - sums[1] * sums[1]
        if det == 0:
            continue
        a = (sums[3] * sums[2] - sums[1] * sums[4]) / det
        b = (sums[0] * sums[4] - sums[1] * sums[3]) / det
        for i in range(n):
            worst = max(worst, abs(out[start + i] - (a + b * i) * ref[start + i]))
        gains.append((end / RATE, a + b * (n - 1)))
    return worst, gains


def spans(boundaries, block=32):
    """The synthesizer's spans: from each boundary, blocks up to the next."""
    out, bounds = [], sorted(set(boundaries))
    for start, stop in zip(bounds, bounds[1:]):
        at = start
        while at < stop:
            out.append((at, min(at + block, stop)))
            at += block
    return out


def slope(points):
    """Decibels a second of gains over time, by least squares."""
    xs = [t for t, _ in points]
    ys = [20 * math.log10(g) for _, g in points]
    mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)

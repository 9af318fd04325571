"""Writes Smart Messaging ringing tones bit by bit from their field table,
and works out the MIDI notes they stand for: the keys
(12 x octave + 59 + note value) and durations (units x beat / 8) of each
pattern, which starts at octave 1, tempo index 8 and a non-zero volume."""

BEAT_MS = [2400, 2142, 1935, 1714, 1500, 1333, 1200, 1071, 952, 857, 750, 666, 600, 535, 480, 428,
           375, 333, 300, 266, 240, 210, 187, 169, 150, 133, 120, 106, 94, 83, 75, 66]
UNITS = [32, 16, 8, 4, 2, 1, 0, 0]


class BitWriter:
    def __init__(self):
        self.bits = []

    def put(self, value, count):
        for i in reversed(range(count)):
            self.bits.append((value >> i) & 1)

    def align(self):
        while len(self.bits) % 8:
            self.bits.append(0)

    def to_bytes(self):
        self.align()
        return bytes(int(''.join(map(str, self.bits[i:i + 8])), 2) for i in range(0, len(self.bits), 8))


def encode(patterns, song_type=1, title=''):
    """patterns: lists of instructions ('note', value, duration index),
    ('scale', octave), ('style', s), ('tempo', index), ('volume', v).
    Returns the tone: a programming and a sound command, the song, the end."""
    w = BitWriter()
    w.put(2, 8)
    w.put(0x25, 7)
    w.align()
    w.put(0x1D, 7)
    w.put(song_type, 3)
    if song_type == 1:
        w.put(len(title), 4)
        for c in title:
            w.put(ord(c), 8)
    w.put(len(patterns), 8)
    for number, instructions in enumerate(patterns):
        w.put(0, 3)
        w.put(number & 3, 2)
        w.put(0, 4)
        w.put(len(instructions), 8)
        for ins in instructions:
            kind = ins[0]
            if kind == 'note':
                w.put(1, 3)
                w.put(ins[1], 4)
                w.put(ins[2], 3)
                w.put(0, 2)
            elif kind == 'scale':
                w.put(2, 3)
                w.put(ins[1], 2)
            elif kind == 'style':
                w.put(3, 3)
                w.put(ins[1], 2)
            elif kind == 'tempo':
                w.put(4, 3)
                w.put(ins[1], 5)
            elif kind == 'volume':
                w.put(5, 3)
                w.put(ins[1], 4)
    w.align()
    w.put(0, 8)
    return w.to_bytes()


def expected_notes(patterns):
    """(key, start ms, duration ms) of each sounding note, in order."""
    notes = []
    t = 0
    for instructions in patterns:
        octave, beat, volume = 1, BEAT_MS[8], 7
        for ins in instructions:
            if ins[0] == 'scale':
                octave = ins[1]
            elif ins[0] == 'tempo':
                beat = BEAT_MS[ins[1]]
            elif ins[0] == 'volume':
                volume = ins[1]
            elif ins[0] == 'note' and volume != 0:
                duration = UNITS[ins[2]] * beat // 8
                if 1 <= ins[1] <= 12 and duration > 0:
                    notes.append((12 * octave + 59 + ins[1], t, duration))
                t += duration
    return notes


def any_note_kept(patterns):
    """Whether a note or pause is played at a non-zero volume, however short:
    a tone without one has nothing to convert."""
    for instructions in patterns:
        volume = 7
        for ins in instructions:
            if ins[0] == 'volume':
                volume = ins[1]
            elif ins[0] == 'note' and volume != 0:
                return True
    return False

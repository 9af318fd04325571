"""RC4 for the SSL test server. Run as a script it checks itself against
key streams of RFC 6229 (40- and 128-bit keys, near and far offsets)."""
import sys


class Rc4:
    def __init__(self, key):
        s = list(range(256))
        j = 0
        for i in range(256):
            j = (j + s[i] + key[i % len(key)]) & 0xFF
            s[i], s[j] = s[j], s[i]
        self.s, self.i, self.j = s, 0, 0

    def process(self, data):
        """data XOR the next len(data) key-stream bytes; the state runs on."""
        s, i, j = self.s, self.i, self.j
        out = bytearray(data)
        for n in range(len(out)):
            i = (i + 1) & 0xFF
            j = (j + s[i]) & 0xFF
            s[i], s[j] = s[j], s[i]
            out[n] ^= s[(s[i] + s[j]) & 0xFF]
        self.i, self.j = i, j
        return bytes(out)


RFC6229 = [
    ("0102030405", 0, "b2396305f03dc027ccc3524a0a1118a8"),
    ("0102030405", 16, "6982944f18fc82d589c403a47a0d0919"),
    ("0102030405", 4096, "ff25b58995996707e51fbdf08b34d875"),
    ("0102030405060708090a0b0c0d0e0f10", 0, "9ac7cc9a609d1ef7b2932899cde41b97"),
    ("0102030405060708090a0b0c0d0e0f10", 240, "065902e4b620f6cc36c8589f66432f2b"),
    ("0102030405060708090a0b0c0d0e0f10", 4096, "a36a4c301ae8ac13610ccbc12256cacc"),
]


def check():
    """The failed vectors, as text; empty when all agree."""
    failed = []
    for key, offset, stream in RFC6229:
        rc4 = Rc4(bytes.fromhex(key))
        rc4.process(bytes(offset))
        got = rc4.process(bytes(16)).hex()
        if got != stream:
            failed.append("key %s offset %d: %s, want %s" % (key, offset, got, stream))
    return failed


if __name__ == "__main__":
    problems = check()
    print("\n".join(problems) or "rc4: RFC 6229 vectors agree")
    sys.exit(1 if problems else 0)

#!/usr/bin/env python3
"""Operands of 1 to 4096 bits and Python's pow of them, one case a line:
base, exponent, modulus and result in hex (a lone "-" for an empty result).
The moduli are odd; the native refuses even ones itself."""
import random

rng = random.Random(20061)


def odd(bits):
    if bits == 1:
        return 1
    return rng.getrandbits(bits) | (1 << (bits - 1)) | 1


def hexed(value):
    text = format(value, "x")
    return text if len(text) % 2 == 0 else "0" + text


cases = []
for bits in (1, 2, 3, 7, 8, 9, 31, 32, 33, 63, 64, 65, 127, 128, 129, 255, 256, 257, 511, 512, 1023, 1024,
             1025, 2048, 3071, 4096):
    m = odd(bits)
    exponent_bits = [1, 2, 17, 18, 64, bits]
    if bits >= 2048:
        exponent_bits = [2, 17, 18, 200, bits if bits < 4096 else 1024]
    for e_bits in sorted(set(exponent_bits)):
        e = rng.getrandbits(e_bits) | (1 << (e_bits - 1))
        base = rng.getrandbits(bits) % m
        cases.append((base, e, m))
    # exponents 3 and 65537, and a base above the modulus
    cases.append((rng.getrandbits(bits) % m, 3, m))
    cases.append((rng.getrandbits(bits) % m, 65537, m))
    cases.append((rng.getrandbits(bits + 40), 65537, m))

for base, e, m in cases:
    print(hexed(base) if base else "00", hexed(e), hexed(m), hexed(pow(base, e, m)) if pow(base, e, m) else "-")

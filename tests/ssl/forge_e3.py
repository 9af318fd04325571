#!/usr/bin/env python3
"""Replaces the SHA-1 signature of a certificate issued by an exponent-3 root
with a cube-root forgery: 00 01 FF.. 00 DigestInfo hash, then garbage. A
strict check of the padding refuses it; a loose one would accept it.
Usage: forge_e3.py ROOT_MODULUS_HEX IN.der OUT.der"""
import hashlib
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from make_rsa_cases import forge_after_hash  # noqa: E402

SHA1_DIGEST_INFO = bytes.fromhex("3021300906052b0e03021a05000414")


def header(der, at):
    """(header length, content length) of the element at."""
    first = der[at + 1]
    if first < 0x80:
        return 2, first
    n = first & 0x7F
    return 2 + n, int.from_bytes(der[at + 2:at + 2 + n], "big")


def element(tag, content):
    n = len(content)
    if n < 0x80:
        return bytes([tag, n]) + content
    raw = n.to_bytes((n.bit_length() + 7) // 8, "big")
    return bytes([tag, 0x80 | len(raw)]) + raw + content


def main():
    n = int(sys.argv[1], 16)
    der = open(sys.argv[2], "rb").read()
    h, _ = header(der, 0)
    th, tn = header(der, h)
    tbs = der[h:h + th + tn]
    ah, an = header(der, h + th + tn)
    algorithm = der[h + th + tn:h + th + tn + ah + an]
    k = (n.bit_length() + 7) // 8
    s, _ = forge_after_hash(n, k, SHA1_DIGEST_INFO, hashlib.sha1(tbs).digest())
    forged = element(0x30, tbs + algorithm + element(0x03, b"\x00" + s.to_bytes(k, "big")))
    open(sys.argv[3], "wb").write(forged)


if __name__ == "__main__":
    main()

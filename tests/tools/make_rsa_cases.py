#!/usr/bin/env python3
"""Writes HOME/files/rsa/cases.txt for the RsaHostKeys program: RSA keys the
host's openssl makes now (1024 and 2048 bits with exponents 3 and 65537;
512, 1000, 1032 and 4096 bits with 65537, the odd sizes having blocks of
125 and 129 bytes), signatures openssl makes with them (which the program
must verify and also make itself), openssl's encryption of a secret, blocks
raised to the private exponent so that the public operation yields exactly
a crafted encoding, and signatures forged with integer cube roots against
the exponent-3 keys. Then a sweep over key sizes from 512 to 4096 bits in
steps of 31 (so every size modulo 64 comes up): moduli made here of
62-bit primes and one last prime that gives the exact size (weak keys, but
RSA keys all the same), each with a SHA-1 signature made through the
Chinese remainder theorem. The keys live only in that file of the test's
own home; nothing is printed.
Usage: make_rsa_cases.py HOME"""
import hashlib
import math
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

if shutil.which("openssl") is None:
    sys.exit(77)

DIGEST_INFO = {
    "md5": bytes.fromhex("3020300c06082a864886f70d020505000410"),
    "sha1": bytes.fromhex("3021300906052b0e03021a05000414"),
}
ALGORITHM = {"md5": 1, "sha1": 2}


def openssl(*args):
    return subprocess.run(["openssl", *args], check=True, capture_output=True).stdout


def make_key(work, bits, e):
    path = os.path.join(work, "key-%d-%d.pem" % (bits, e))
    openssl("genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:%d" % bits,
            "-pkeyopt", "rsa_keygen_pubexp:%d" % e, "-out", path)
    text = openssl("rsa", "-in", path, "-noout", "-text").decode()

    def field(name):
        m = re.search(name + r":\s*\n((?:\s+[0-9a-f:]+\n)+)", text)
        return int(re.sub(r"[\s:]", "", m.group(1)), 16)

    n = field("modulus")
    d = field("privateExponent")
    assert pow(pow(12345, e, n), d, n) == 12345
    return path, n, e, d


MILLER_RABIN_BASES = (2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37)


def is_prime(n):
    for p in MILLER_RABIN_BASES:
        if n % p == 0:
            return n == p
    d, s = n - 1, 0
    while d % 2 == 0:
        d //= 2
        s += 1
    for a in MILLER_RABIN_BASES:
        x = pow(a, d, n)
        if x in (1, n - 1):
            continue
        for _ in range(s - 1):
            x = x * x % n
            if x == n - 1:
                break
        else:
            return False
    return True


def prime_between(lo, hi, r):
    """A prime p in [lo, hi) with p - 1 prime to 65537."""
    while True:
        p = r.randrange(lo, hi) | 1
        if p < hi and (p - 1) % 65537 and is_prime(p):
            return p


def sweep_primes(bits, r):
    """Distinct primes whose product has exactly bits bits."""
    primes, n = [], 1
    while n.bit_length() < bits - 120:
        p = prime_between(1 << 61, 1 << 62, r)
        if p not in primes:
            primes.append(p)
            n *= p
    primes.append(prime_between(-(-(1 << (bits - 1)) // n), ((1 << bits) - 1) // n, r))
    assert len(set(primes)) == len(primes)
    return primes


def private_operation(value, primes):
    """value to the private exponent of (product of primes, 65537), by the remainders."""
    n = math.prod(primes)
    out = 0
    for p in primes:
        rest = n // p
        out += pow(value % p, pow(65537, -1, p - 1), p) * rest * pow(rest % p, -1, p)
    return out % n


def hexed(value, length):
    return value.to_bytes(length, "big").hex()


def icbrt(x):
    """The integer cube root, rounded down."""
    lo, hi = 0, 1 << ((x.bit_length() + 2) // 3 + 1)
    while lo < hi:
        mid = (lo + hi + 1) // 2
        if mid ** 3 <= x:
            lo = mid
        else:
            hi = mid - 1
    return lo


def cube_root_mod_power_of_two(y, bits):
    """x with x^3 = y modulo 2^bits, y odd."""
    x = 1
    for i in range(1, bits):
        if (x ** 3 - y) >> i & 1:
            x += 1 << i
    return x


def forge_after_hash(n, k, digest_info, h):
    """00 01 FF..FF 00 DigestInfo hash garbage, as many FF bytes as a cube root allows."""
    for ff in range(8, 0, -1):
        prefix = b"\x00\x01" + b"\xff" * ff + b"\x00" + digest_info + h
        low = int.from_bytes(prefix + b"\x00" * (k - len(prefix)), "big")
        high = int.from_bytes(prefix + b"\xff" * (k - len(prefix)), "big")
        s = icbrt(low) + 1
        if s ** 3 <= high and s ** 3 < n:
            return s, ff
    raise RuntimeError("no cube root fits")


def forge_in_padding(n, k, digest_info, h):
    """00 01 garbage 00 DigestInfo hash: the low bytes by a cube root modulo
    2^(8 * suffix length), the top by the integer cube root of 00 01 FF.."""
    suffix = b"\x00" + digest_info + h
    bits = 8 * len(suffix)
    low = cube_root_mod_power_of_two(int.from_bytes(suffix, "big"), bits)
    top = icbrt(int.from_bytes(b"\x00\x01" + b"\xff" * (k - 2), "big"))
    s = (top >> bits << bits) | low
    em = (s ** 3).to_bytes(k, "big")
    garbage = em[2:k - len(suffix)]
    if em[:2] != b"\x00\x01" or not em.endswith(suffix) or 0 in garbage or s ** 3 >= n:
        return None
    assert loosely_accepted(em, digest_info + h)
    return s


def loosely_accepted(em, t):
    """The loose check these forgeries beat: block type 0 or 1, any non-zero
    padding bytes up to the first zero, then exactly DigestInfo and hash."""
    if em[0] != 0 or em[1] not in (0, 1):
        return False
    separator = em.index(0, 2)
    return em[separator + 1:] == t


def main():
    home = sys.argv[1]
    out_dir = os.path.join(home, "files", "rsa")
    os.makedirs(out_dir, exist_ok=True)
    lines = []
    with tempfile.TemporaryDirectory() as work:
        data_path = os.path.join(work, "data.bin")
        sizes = ((1024, 3), (1024, 65537), (2048, 3), (2048, 65537), (512, 65537), (1000, 65537), (1032, 65537),
                 (4096, 65537))
        for bits, e in sizes:
            name = "rsa%de%d" % (bits, e)
            path, n, e, d = make_key(work, bits, e)
            assert n.bit_length() == bits
            k = (bits + 7) // 8
            lines.append("key %s %d %x %x %x" % (name, bits, n, e, d))
            data = ("a suite's archive signed with %s" % name).encode()
            with open(data_path, "wb") as f:
                f.write(data)
            # Signatures openssl makes, one byte flipped, another message.
            for alg in ("sha1", "md5"):
                sig = openssl("dgst", "-" + alg, "-sign", path, data_path)
                flipped = bytearray(sig)
                flipped[k // 2] ^= 0x10
                lines.append("sig %s %d %s %s true %s_openssl_signature" % (name, ALGORITHM[alg], data.hex(), sig.hex(), alg))
                lines.append("sig %s %d %s %s false %s_one_byte_flipped" % (name, ALGORITHM[alg], data.hex(), bytes(flipped).hex(), alg))
                lines.append("sig %s %d %s %s false %s_another_message" % (name, ALGORITHM[alg], (data + b"!").hex(), sig.hex(), alg))
                lines.append("sign %s %d %s %s %s" % (name, ALGORITHM[alg], data.hex(), sig.hex(), alg))
            # Decryption of blocks made here: the right form and broken ones.
            message = b"pre-master secret"
            with open(data_path, "wb") as f:
                f.write(message)
            encrypted = openssl("pkeyutl", "-encrypt", "-inkey", path, "-pkeyopt", "rsa_padding_mode:pkcs1",
                                "-in", data_path)
            lines.append("dec %s %s openssl_encryption" % (name, encrypted.hex()))
            padding = bytes((i * 7) % 255 + 1 for i in range(k - 3 - len(message)))
            blocks = {
                "type_2_block": b"\x00\x02" + padding + b"\x00" + message,
                "first_byte_1": b"\x01\x02" + padding + b"\x00" + message,
                "type_1_under_private_key": b"\x00\x01" + b"\xff" * len(padding) + b"\x00" + message,
                "seven_padding_bytes": b"\x00\x02" + padding[:7] + b"\x00" + padding[7:] + message,
                "no_separator": b"\x00\x02" + padding + b"\x01" + message,
            }
            for label, block in blocks.items():
                assert len(block) == k
                lines.append("dec %s %s %s" % (name, hexed(pow(int.from_bytes(block, "big"), e, n), k), label))
            # Crafted encodings raised to the private exponent.
            h = hashlib.sha1(data).digest()
            di = DIGEST_INFO["sha1"]
            t = di + h
            ff = b"\xff" * (k - 3 - len(t))
            other = DIGEST_INFO["md5"] + hashlib.md5(data).digest()
            no_null = bytes.fromhex("301f300706052b0e03021a0414") + h
            crafted = [
                ("valid_encoding", b"\x00\x01" + ff + b"\x00" + t, "true"),
                ("block_type_0", b"\x00\x00" + ff + b"\x00" + t, "false"),
                ("block_type_2", b"\x00\x02" + ff + b"\x00" + t, "false"),
                ("padding_byte_not_ff", b"\x00\x01" + ff[:5] + b"\xfe" + ff[6:] + b"\x00" + t, "false"),
                ("seven_ff_bytes", b"\x00\x01" + b"\xff" * 7 + b"\x00" + b"\x00" * (len(ff) - 7) + t, "false"),
                ("no_separator", b"\x00\x01" + ff + b"\xff" + t, "false"),
                ("byte_after_hash", b"\x00\x01" + ff[1:] + b"\x00" + t + b"\x00", "false"),
                ("leading_nonzero_byte", b"\x01\x01" + ff + b"\x00" + t, "false"),
                ("md5_digest_info", b"\x00\x01" + b"\xff" * (k - 3 - len(other)) + b"\x00" + other, "false"),
                ("digest_info_without_null", b"\x00\x01" + b"\xff" * (k - 3 - len(no_null)) + b"\x00" + no_null, "false"),
            ]
            for label, em, expected in crafted:
                assert len(em) == k, label
                s = pow(int.from_bytes(em, "big"), d, n)
                assert pow(s, e, n) == int.from_bytes(em, "big")
                lines.append("sig %s 2 %s %s %s crafted_%s" % (name, data.hex(), hexed(s, k), expected, label))
            lines.append("sig %s 2 %s %s false crafted_value_equal_to_modulus" % (name, data.hex(), hexed(n, k)))
            if e != 3:
                continue
            # Forgeries made without the private key.
            s, _ = forge_after_hash(n, k, di, h)
            lines.append("sig %s 2 %s %s false forged_garbage_after_hash" % (name, data.hex(), hexed(s, k)))
            for attempt in range(200):
                forged_data = data + (b" #%d" % attempt)
                forged_h = hashlib.sha1(forged_data).digest()
                if forged_h[-1] % 2 == 0:
                    continue
                s = forge_in_padding(n, k, di, forged_h)
                if s is not None:
                    lines.append("sig %s 2 %s %s false forged_garbage_in_padding" % (name, forged_data.hex(), hexed(s, k)))
                    break
            else:
                raise RuntimeError("no forgery inside the padding found")
    r = random.Random(20261217)
    data = b"signed at every key size"
    t = DIGEST_INFO["sha1"] + hashlib.sha1(data).digest()
    for bits in range(512, 4097, 31):
        primes = sweep_primes(bits, r)
        n = math.prod(primes)
        assert n.bit_length() == bits
        k = (bits + 7) // 8
        em = int.from_bytes(b"\x00\x01" + b"\xff" * (k - 3 - len(t)) + b"\x00" + t, "big")
        s = private_operation(em, primes)
        assert pow(s, 65537, n) == em
        lines.append("sweep %d %x %s %s" % (bits, n, data.hex(), hexed(s, k)))
    with open(os.path.join(out_dir, "cases.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()

"""SSL 3.0 secrets and MACs (RFC 6101, sections 5.2.3.1, 5.5, 6.1, 6.2.3) and
the RSA pieces the test server needs, from hashlib and pow only."""
import hashlib
import os

from rc4 import Rc4

PAD1 = b"\x36" * 48
PAD2 = b"\x5c" * 48
SENDER_CLIENT = b"CLNT"
SENDER_SERVER = b"SRVR"

# suite -> (hash name, MAC size, key material bytes, exportable)
SUITES = {
    3: ("md5", 16, 5, True),
    4: ("md5", 16, 16, False),
    5: ("sha1", 20, 16, False),
}


def pad_length(hash_name):
    return 48 if hash_name == "md5" else 40


def _salted(secret, randoms, length):
    """MD5(secret + SHA(salt + secret + randoms)) blocks, salts "A", "BB"..."""
    out = b""
    i = 0
    while len(out) < length:
        salt = bytes([0x41 + i]) * (i + 1)
        out += hashlib.md5(secret + hashlib.sha1(salt + secret + randoms).digest()).digest()
        i += 1
    return out[:length]


def master_secret(pre_master, client_random, server_random):
    return _salted(pre_master, client_random + server_random, 48)


class Keys:
    """The connection keys of one suite: MAC secrets and RC4 states."""

    def __init__(self, suite, master, client_random, server_random):
        hash_name, mac_size, key_size, export = SUITES[suite]
        block = _salted(master, server_random + client_random, 2 * (mac_size + key_size))
        self.hash_name = hash_name
        self.mac_size = mac_size
        self.client_mac = block[:mac_size]
        self.server_mac = block[mac_size:2 * mac_size]
        client_key = block[2 * mac_size:2 * mac_size + key_size]
        server_key = block[2 * mac_size + key_size:]
        if export:
            client_key = hashlib.md5(client_key + client_random + server_random).digest()
            server_key = hashlib.md5(server_key + server_random + client_random).digest()
        self.client_key = client_key
        self.server_key = server_key

    def mac(self, secret, sequence, content_type, data):
        pad = pad_length(self.hash_name)
        inner = hashlib.new(self.hash_name, secret + PAD1[:pad] + sequence.to_bytes(8, "big")
                            + bytes([content_type]) + len(data).to_bytes(2, "big") + data).digest()
        return hashlib.new(self.hash_name, secret + PAD2[:pad] + inner).digest()

    def ciphers(self):
        """(client RC4, server RC4), each at the start of its stream."""
        return Rc4(self.client_key), Rc4(self.server_key)


def finished(messages, sender, master):
    """The 36-byte Finished hashes of the handshake messages so far."""
    out = b""
    for name, pad in (("md5", 48), ("sha1", 40)):
        inner = hashlib.new(name, messages + sender + master + PAD1[:pad]).digest()
        out += hashlib.new(name, master + PAD2[:pad] + inner).digest()
    return out


# ---- RSA

def _der_items(der, at, end):
    """(tag, content) of each element between at and end."""
    items = []
    while at < end:
        tag, first = der[at], der[at + 1]
        at += 2
        if first & 0x80:
            n = first & 0x7F
            first = int.from_bytes(der[at:at + n], "big")
            at += n
        items.append((tag, der[at:at + first]))
        at += first
    return items


class RsaKey:
    """An RSA private key read from PKCS#1 RSAPrivateKey DER."""

    def __init__(self, der):
        [(tag, body)] = _der_items(der, 0, len(der))
        if tag != 0x30:
            raise ValueError("not an RSAPrivateKey")
        numbers = [int.from_bytes(v, "big") for t, v in _der_items(body, 0, len(body)) if t == 0x02]
        _, self.n, self.e, self.d, self.p, self.q = numbers[:6]
        self.size = (self.n.bit_length() + 7) // 8

    def private(self, value):
        return pow(value, self.d, self.n)

    def decrypt(self, block):
        """The message in a PKCS#1 v1.5 type 2 block, or None when the padding is wrong."""
        if len(block) != self.size:
            return None
        em = self.private(int.from_bytes(block, "big")).to_bytes(self.size, "big")
        if em[:2] != b"\x00\x02" or 0 not in em[2:]:
            return None
        separator = em.index(0, 2)
        if separator < 10:
            return None
        return em[separator + 1:]

    def sign_raw(self, data):
        """data in a PKCS#1 v1.5 type 1 block raised to the private exponent."""
        em = b"\x00\x01" + b"\xff" * (self.size - 3 - len(data)) + b"\x00" + data
        return self.private(int.from_bytes(em, "big")).to_bytes(self.size, "big")


def rsa_encrypt(n, e, message):
    """message in a PKCS#1 v1.5 type 2 block under the public key (n, e)."""
    size = (n.bit_length() + 7) // 8
    padding = bytes(b % 255 + 1 for b in os.urandom(size - 3 - len(message)))
    em = b"\x00\x02" + padding + b"\x00" + message
    return pow(int.from_bytes(em, "big"), e, n).to_bytes(size, "big")


def certificate_public_key(der):
    """(n, e) of an X.509 certificate's RSA key."""
    spki = _tbs_fields(der)[5][1]
    bits = _der_items(spki, 0, len(spki))[1][1][1:]
    [(_, key)] = _der_items(bits, 0, len(bits))
    n, e = (int.from_bytes(v, "big") for _, v in _der_items(key, 0, len(key)))
    return n, e


def _tbs_fields(der):
    [(_, cert)] = _der_items(der, 0, len(der))
    tbs = _der_items(cert, 0, len(cert))[0][1]
    fields = _der_items(tbs, 0, len(tbs))
    return fields[1:] if fields[0][0] == 0xA0 else fields


def certificate_issuer(der):
    """The issuer name of an X.509 certificate, as DER."""
    content = _tbs_fields(der)[2][1]
    return _encode(0x30, content)


def _encode(tag, content):
    n = len(content)
    if n < 0x80:
        return bytes([tag, n]) + content
    raw = n.to_bytes((n.bit_length() + 7) // 8, "big")
    return bytes([tag, 0x80 | len(raw)]) + raw + content

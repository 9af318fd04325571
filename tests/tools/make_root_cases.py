#!/usr/bin/env python3
"""Writes the runtime home of the RootStores program: roots the host's
openssl makes now, placed in the three certificate directories of the file
root (File.rootdir /Windows/) and in roots/ of the home (the platform store),
a "dommap.utf" and a "certs.dat" in the security root (File.basedir /appdb/,
as DataOutputStream writes them), leaves signed by some of the roots, and
hashes.txt: each root's key hash and public key hash as computed here.
Usage: make_root_cases.py HOME"""
import base64
import hashlib
import os
import shutil
import struct
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_cert_cases import Maker, TO_2060, children, der_header, tbs_fields  # noqa: E402

MORE_EXTENSIONS = """
[root_server_only]
basicConstraints = critical,CA:true
keyUsage = critical,keyCertSign
extendedKeyUsage = serverAuth
[root_signing_only]
basicConstraints = critical,CA:true
keyUsage = critical,keyCertSign
extendedKeyUsage = codeSigning
"""

WIM = "files/Windows/certs/SIM/WIM/trustedCertificates"
DF = "files/Windows/certs/SIM/DF/trustedCertificates"
DEVICE = "files/Windows/certs/DEVICE"
PLATFORM = "roots"
SECURITY = "files/appdb"

# name, subject, extensions, serial, where it goes (folder, file name).
ROOTS = [
    ("wim", "/C=FR/O=Wim Trust/CN=Wim Root", "root", "0A01", [(WIM, "wim.cer"), (PLATFORM, "40_wim_copy.der")]),
    ("server", "/C=FR/O=Server Trust/CN=Server Root", "root_server_only", "0A02", [(DF, "server.cer")]),
    ("signing", "/C=FR/O=Signing Trust/CN=Signing Root", "root_signing_only", "0A03", [(DF, "signing.cer")]),
    ("operator", "/C=DE/O=Operator Net/CN=Operator Root", "root", "0A04", [(DF, "operator.cer")]),
    ("device_unmapped", "/O=Device Trust/CN=Unmapped Device Root", "root", "0A05", [(DEVICE, "unmapped.cer")]),
    ("device_mapped", "/C=FR/O=Device Trust/CN=Mapped Device Root", "root", "0A06", [(DEVICE, "mapped.cer")]),
    ("upper", "/CN=Upper Case Root", "root", "0A07", [(DEVICE, "UPPER.CER")]),
    ("maker_one", "/C=FI/O=Maker/CN=Maker Root One", "root", "0A08", [(PLATFORM, "10_maker_one.der")]),
    ("maker_two", "/C=FI/O=Maker/CN=Maker Root Two", "root", "0A09", [(PLATFORM, "20_maker_two.der")]),
    ("flag_off", "/C=FR/O=Flags/CN=Flagged Off Root", "root", "0A0A", [(PLATFORM, "50_flag_off.der")]),
    ("flag_on", "/C=FR/O=Flags/CN=Flagged On Root", "root", "0A0B", [(PLATFORM, "60_flag_on.der")]),
]


def utf(text):
    data = text.encode("utf-8")
    return struct.pack(">H", len(data)) + data


def key_hash(der):
    return base64.b64encode(hashlib.sha1(der).digest()).decode()


def public_key_hash(der):
    """SHA-1 of the subjectPublicKey bits (the RSAPublicKey DER)."""
    fields, first = tbs_fields(der)
    info = fields[first + 5]
    h, n = der_header(info, 0)
    bits = children(info, h, h + n)[1]
    bh, bn = der_header(bits, 0)
    return base64.b64encode(hashlib.sha1(bits[bh + 1:bh + bn]).digest()).decode()


def main():
    home = sys.argv[1]
    for folder in (WIM, DF, DEVICE, PLATFORM, SECURITY, "files/leaves"):
        shutil.rmtree(os.path.join(home, folder), ignore_errors=True)
        os.makedirs(os.path.join(home, folder))
    with tempfile.TemporaryDirectory() as work, tempfile.TemporaryDirectory() as made:
        m = Maker(work, made)
        with open(os.path.join(work, "ext.cnf"), "a") as f:
            f.write(MORE_EXTENSIONS)
        m.key("leaf")
        ders = {}
        for name, subject, extensions, serial, places in ROOTS:
            m.key(name)
            ders[name] = m.cert(name, subject, name, dates=TO_2060, extensions=extensions, serial=serial)
            for folder, file_name in places:
                with open(os.path.join(home, folder, file_name), "wb") as f:
                    f.write(ders[name])
        for issuer in ("wim", "server", "flag_on", "flag_off", "operator"):
            leaf = m.cert("leaf_" + issuer, "/C=FR/O=Leaf Signer/CN=Leaf under " + issuer, "leaf", issuer, issuer,
                          extensions="plain")
            with open(os.path.join(home, "files/leaves", issuer + ".der"), "wb") as f:
                f.write(leaf)
        # Damaged and unusable roots, which the stores leave out.
        with open(os.path.join(home, PLATFORM, "30_corrupt.der"), "wb") as f:
            f.write(ders["wim"][:len(ders["wim"]) // 2])
        m.openssl("ecparam", "-name", "prime256v1", "-genkey", "-noout", "-out", "ec.key")
        m.openssl("req", "-new", "-x509", "-key", "ec.key", "-subj", "/CN=EC Root", "-days", "30", "-outform", "DER",
                  "-out", "ec.der")
        shutil.copy(os.path.join(work, "ec.der"), os.path.join(home, WIM, "ec.cer"))

    hashes = {name: key_hash(der) for name, der in ders.items()}
    with open(os.path.join(home, "files", "hashes.txt"), "w") as f:
        for name, der in ders.items():
            f.write("%s %s %s\n" % (name, hashes[name], public_key_hash(der)))
    # The map: a comment, blanks and padding around the strings, pairs, and
    # a last key without a domain (the unmapped device root's), ignored.
    domain_map = [
        "# roots of the RootStores test", "  %s " % hashes["device_mapped"], "trusted", "",
        hashes["operator"], " operator", hashes["maker_one"], "manufacturer",
        hashes["maker_two"], "manufacturer", hashes["device_unmapped"],
    ]
    with open(os.path.join(home, SECURITY, "dommap.utf"), "wb") as f:
        f.write(b"".join(utf(s) for s in domain_map))
    # Stored flags: off, and on written as 2 (any byte but 0 reads true).
    with open(os.path.join(home, SECURITY, "certs.dat"), "wb") as f:
        f.write(utf(hashes["flag_off"]) + b"\x00" + utf(hashes["flag_on"]) + b"\x02")


if __name__ == "__main__":
    main()

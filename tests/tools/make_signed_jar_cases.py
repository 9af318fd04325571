#!/usr/bin/env python3
"""Writes HOME/files/signed/ for the SuiteSignatures program: a root and a
code-signing leaf under it, a self-signed signer with an exponent-3 key,
JAR archives packed by Python's zipfile (one of an odd length over 1024
bytes, one of exactly 2048), signatures of them made now by
`openssl dgst -sha1 -sign` (Base64 text, one .sig file each), a signature
forged against the exponent-3 key, and cases.txt: one line per check,
"name archive signature certificate", in the order the program's expected
output lists them.
Usage: make_signed_jar_cases.py HOME"""
import base64
import hashlib
import io
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_cert_cases import Maker, modulus_of  # noqa: E402  (exits 77 without openssl or java)
from make_rsa_cases import forge_after_hash  # noqa: E402

SHA1_DIGEST_INFO = bytes.fromhex("3021300906052b0e03021a05000414")


def archive(comment_to_length=None):
    """A small JAR; with comment_to_length its comment pads it to that many bytes."""
    def pack(comment):
        out = io.BytesIO()
        with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
            z.writestr("META-INF/MANIFEST.MF", "Manifest-Version: 1.0\r\nMIDlet-Name: Signed\r\n")
            z.writestr("a/Signed.class", bytes(range(256)) * 3, zipfile.ZIP_STORED)
            z.writestr("icon.png", os.urandom(700), zipfile.ZIP_STORED)
            z.comment = comment
        return out.getvalue()
    jar = pack(b"")
    if comment_to_length is not None:
        jar = pack(b"x" * (comment_to_length - len(jar)))
        assert len(jar) == comment_to_length
    elif len(jar) % 2 == 0:
        jar = pack(b"x")
    return jar


def main():
    out = os.path.join(sys.argv[1], "files", "signed")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    with tempfile.TemporaryDirectory() as work:
        m = Maker(work, out)
        for name in ("root", "signer"):
            m.key(name)
        m.key("signer_e3", 2048, 3)
        m.cert("root", "/O=Vylo Tests/CN=Vylo Signing Root", "root", extensions="root")
        m.cert("signer", "/O=Vylo Tests/CN=Vylo Suite Signer", "signer", "root", "root", extensions="leaf")
        m.cert("signer_e3", "/O=Vylo Tests/CN=Exponent 3 Signer", "signer_e3", extensions="plain")

        def put(name, data):
            with open(os.path.join(out, name), "wb") as f:
                f.write(data)

        def sign(jar, key):
            raw = m.openssl("dgst", "-sha1", "-sign", m.keys[key], os.path.join(out, jar)).stdout
            return base64.b64encode(raw)

        suite = archive()
        assert len(suite) > 1024 and len(suite) % 2 == 1
        put("suite.jar", suite)
        put("boundary.jar", archive(2048))
        changed = bytearray(suite)
        changed[len(suite) // 2] ^= 0x01
        put("changed.jar", bytes(changed))

        put("good.sig", sign("suite.jar", "signer"))
        put("boundary.sig", sign("boundary.jar", "signer"))
        put("by_root.sig", sign("suite.jar", "root"))
        put("e3_good.sig", sign("suite.jar", "signer_e3"))
        s, _ = forge_after_hash(modulus_of(m, "signer_e3"), 256, SHA1_DIGEST_INFO, hashlib.sha1(suite).digest())
        put("e3_forged.sig", base64.b64encode(s.to_bytes(256, "big")))
        put("not_base64.sig", b"@@@@" + sign("suite.jar", "signer")[4:])
        put("bad_length.sig", sign("suite.jar", "signer")[:-1])
        put("short.sig", base64.b64encode(b"ABC"))

    cases = [
        ("good", "suite.jar", "good.sig", "signer"),
        ("boundary_2048_bytes", "boundary.jar", "boundary.sig", "signer"),
        ("changed_byte", "changed.jar", "good.sig", "signer"),
        ("signed_by_another_key", "suite.jar", "by_root.sig", "signer"),
        ("not_base64", "suite.jar", "not_base64.sig", "signer"),
        ("base64_length_not_a_multiple_of_4", "suite.jar", "bad_length.sig", "signer"),
        ("too_short", "suite.jar", "short.sig", "signer"),
        ("exponent_3_genuine", "suite.jar", "e3_good.sig", "signer_e3"),
        ("exponent_3_forgery", "suite.jar", "e3_forged.sig", "signer_e3"),
    ]
    with open(os.path.join(out, "cases.txt"), "w") as f:
        f.write("".join("%s %s %s %s\n" % c for c in cases))


if __name__ == "__main__":
    main()

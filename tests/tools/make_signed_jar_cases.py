#!/usr/bin/env python3
"""Writes the runtime home of the SuiteSignatures program, all made now by
the host's openssl. In files/signed/: a self-signed signer with an
exponent-3 key, JAR archives packed by Python's zipfile (one of an odd
length over 1024 bytes, one of exactly 2048), signatures of them made by
`openssl dgst -sha1 -sign` (Base64 text, one .sig file each), a signature
forged against the exponent-3 key, and cases.txt: one line per archive
check, "name archive signature certificate". Roots for the code-signing
store go into the certificate directories of File.rootdir /Windows/, with
a "dommap.utf" naming one of them operator in the security root (File.basedir
/appdb/); signers under them and under a root the store lacks go into
files/signed/, chains.txt names the chains ("name certificate..."), and
hashes.txt the key hash and public key hash of each stored root as
computed here. files/signed/installs/ holds suites to install:
a descriptor and archive per case of installs.txt, each archive with the
classes of files/signed_main.jar (packed at build time); a line of
installs.txt says how the suite is installed. A "policy.utf" beside
"dommap.utf" lets the trusted domain never allow one permission. The program
prints in the order of these files.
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
from make_root_cases import key_hash, public_key_hash, utf  # noqa: E402

SHA1_DIGEST_INFO = bytes.fromhex("3021300906052b0e03021a05000414")
WIM = "files/Windows/certs/SIM/WIM/trustedCertificates"
DF = "files/Windows/certs/SIM/DF/trustedCertificates"
SECURITY = "files/appdb"
EXPIRED = ("20010101000000Z", "20021231235959Z")
NOT_YET_VALID = ("20550101000000Z", "20601231235959Z")
NEVER_ALLOWED = "javax.microedition.io.Connector.comm"
HTTP = "javax.microedition.io.Connector.http"
HTTPS = "javax.microedition.io.Connector.https"
SOCKET = "javax.microedition.io.Connector.socket"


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
    home = sys.argv[1]
    out = os.path.join(home, "files", "signed")
    for folder in (out, os.path.join(home, WIM), os.path.join(home, DF), os.path.join(home, SECURITY)):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
    with tempfile.TemporaryDirectory() as work:
        m = Maker(work, out)
        for name in ("root", "operator_root", "maker_root", "old_root", "stranger", "signer"):
            m.key(name)
        m.key("signer_e3", 2048, 3)
        roots = {
            "root": m.cert("root", "/C=FR/O=Vylo Tests/CN=Vylo Signing Root", "root", extensions="root"),
            "operator_root": m.cert("operator_root", "/C=DE/O=Operator Net/CN=Operator Root", "operator_root",
                                    extensions="root"),
            "maker_root": m.cert("maker_root", "/C=FI/O=Handset Maker/CN=Maker Root", "maker_root",
                                 extensions="root"),
            "old_root": m.cert("old_root", "/O=Vylo Tests/CN=Vylo Old Root", "old_root",
                               dates=("20000101000000Z", "20101231235959Z"), extensions="root"),
        }
        for name, folder in (("root", WIM), ("operator_root", DF), ("maker_root", DF), ("old_root", WIM)):
            with open(os.path.join(home, folder, name + ".cer"), "wb") as f:
                f.write(roots[name])
        with open(os.path.join(home, SECURITY, "dommap.utf"), "wb") as f:
            for name, domain in (("root", "trusted"), ("operator_root", "operator"), ("maker_root", "manufacturer")):
                f.write(utf(key_hash(roots[name])) + utf(domain))
        with open(os.path.join(home, SECURITY, "policy.utf"), "wb") as f:
            f.write(utf("N(N):trusted") + utf("\t" + NEVER_ALLOWED))
        with open(os.path.join(out, "hashes.txt"), "w") as f:
            for name in ("root", "operator_root", "maker_root"):
                f.write("%s %s %s\n" % (name, key_hash(roots[name]), public_key_hash(roots[name])))
        m.cert("stranger", "/O=Elsewhere/CN=Unknown Root", "stranger", extensions="root")

        # Signers: name, subject, issuer, extensions, dates.
        signers = [
            ("signer", "/C=FR/O=Vylo Tests/CN=Vylo Suite Signer", "root", "leaf", None),
            ("operator_signer", "/C=FR/O=Game House/CN=Operator Signed", "operator_root", "leaf", None),
            ("maker_signer", "/C=FI/O=Handset Maker/CN=Maker Signed", "maker_root", "leaf", None),
            ("no_key_usage", "/CN=No KeyUsage Signer", "root", "plain", None),
            ("no_digital_signature", "/CN=Encipher Only Signer", "root", "encipher_only", None),
            ("expired", "/CN=Expired Signer", "root", "leaf", EXPIRED),
            ("not_yet_valid", "/CN=Future Signer", "root", "leaf", NOT_YET_VALID),
            ("under_old_root", "/CN=Old Root Signer", "old_root", "leaf", None),
            ("under_stranger", "/CN=Stranger Signer", "stranger", "leaf", None),
        ]
        for name, subject, issuer, extensions, dates in signers:
            kw = {"dates": dates} if dates else {}
            m.cert(name, subject, "signer", issuer, issuer, extensions=extensions,
                   serial="5A17" if name == "signer" else None, **kw)
        with open(os.path.join(out, "chains.txt"), "w") as f:
            f.write("".join("%s %s\n" % (name, name) for name, _, _, _, _ in signers))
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

        installs(m, home, out)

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


def suite_archive(name, classes):
    """A MIDlet suite archive whose manifest agrees with its descriptor."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for entry, data in classes:
            z.writestr(entry, data)
        z.writestr("META-INF/MANIFEST.MF", "".join("%s: %s\r\n" % kv for kv in [("Manifest-Version", "1.0")]
                                                   + suite_attributes(name)))
        z.writestr("words.txt", "signed suite " + name)
    return out.getvalue()


def suite_attributes(name):
    return [("MIDlet-Name", name), ("MIDlet-Vendor", "Vylo Tests"), ("MIDlet-Version", "1.0"),
            ("MIDlet-1", name + ", , SignedMain"), ("MicroEdition-Profile", "MIDP-2.0"),
            ("MicroEdition-Configuration", "CLDC-1.1")]


def installs(m, home, signed):
    """Suites to install, one per case: the descriptor's chains (a list per
    chain of certificate names, None for a missing chain, text for an
    attribute that is no certificate), the key signing the archive (None:
    unsigned), whether the archive is changed after signing, the required
    and optional permissions, and how it is installed, in that order:
    "force", "ask" (without force; a question is refused), or a domain
    (without force, that domain given as with "-domain")."""
    out = os.path.join(signed, "installs")
    os.makedirs(out)
    with zipfile.ZipFile(os.path.join(home, "files", "signed_main.jar")) as z:
        classes = [(n, z.read(n)) for n in z.namelist() if n.endswith(".class")]
    trusted = [["signer", "root"]]
    F, A, AF = ("force",), ("ask",), ("ask", "force")
    cases = [
        ("trusted_signer", trusted, "signer", False, None, None, F),
        ("second_chain_verifies", [["under_stranger"], ["operator_signer", "operator_root"]], "signer", False,
         None, None, F),
        ("manufacturer_signer", [["maker_signer"]], "signer", False, None, None, F),
        ("unknown_root_only", [["under_stranger"]], "signer", False, None, None, F),
        ("no_chain_1", [None, ["signer"]], "signer", False, None, None, F),
        ("chain_not_base64", ["@@not base64@@"], "signer", False, None, None, F),
        ("expired_signer", [["expired"]], "signer", False, None, None, F),
        ("archive_changed", [["signer"]], "signer", True, None, None, F),
        ("signed_by_another_key", [["signer"]], "root", False, None, None, F),
        ("never_allowed_required", trusted, "signer", False, HTTP + "," + NEVER_ALLOWED, None, F),
        ("never_allowed_optional", trusted, "signer", False, None, NEVER_ALLOWED, F),
        ("required_asked", trusted, "signer", False, " %s , %s " % (HTTP, SOCKET), None, AF),
        ("https_required_http_optional", trusted, "signer", False, HTTPS, HTTP, AF),
        ("listed_in_both", trusted, "signer", False, SOCKET, SOCKET + "," + HTTPS, A),
        ("operator_allows_all", [["operator_signer", "operator_root"]], "signer", False, HTTP, SOCKET, A),
        ("unsigned_required", [], None, False, HTTP, None, F),
        ("unsigned_both", [], None, False, HTTP, SOCKET, F),
        ("trusted_under_domain_option", trusted, "signer", False, HTTP, SOCKET, ("manufacturer",)),
        ("unsigned_under_domain_option", [], None, False, HTTP, None, ("manufacturer",)),
    ]
    lines = []
    for name, chains, key, changed, required, optional, runs in cases:
        jar = suite_archive(name, classes)
        with open(os.path.join(out, name + ".jar"), "wb") as f:
            f.write(jar)
        attributes = suite_attributes(name) + [
            ("MIDlet-Jar-URL", name + ".jar"), ("MIDlet-Jar-Size", str(len(jar))),
            ("MIDlet-Install-Notify", "http://notify.example.com/" + name)]
        if required is not None:
            attributes.append(("MIDlet-Permissions", required))
        if optional is not None:
            attributes.append(("MIDlet-Permissions-Opt", optional))
        if key is not None:
            raw = m.openssl("dgst", "-sha1", "-sign", m.keys[key], os.path.join(out, name + ".jar")).stdout
            attributes.append(("MIDlet-Jar-RSA-SHA1", base64.b64encode(raw).decode()))
        if changed:
            jar = bytearray(jar)
            jar[len(jar) // 2] ^= 0x01
            with open(os.path.join(out, name + ".jar"), "wb") as f:
                f.write(bytes(jar))
        for n, chain in enumerate(chains, 1):
            if isinstance(chain, str):
                attributes.append(("MIDlet-Certificate-%d-1" % n, chain))
                continue
            for i, cert in enumerate(chain or [], 1):
                with open(os.path.join(signed, cert + ".der"), "rb") as f:
                    attributes.append(("MIDlet-Certificate-%d-%d" % (n, i), base64.b64encode(f.read()).decode()))
        with open(os.path.join(out, name + ".jad"), "w") as f:
            f.write("".join("%s: %s\n" % kv for kv in attributes))
        lines += ["%s %s\n" % (name, run) for run in runs]
    with open(os.path.join(signed, "installs.txt"), "w") as f:
        f.write("".join(lines))


if __name__ == "__main__":
    main()

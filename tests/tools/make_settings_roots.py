#!/usr/bin/env python3
"""Writes what the trusted-roots settings test needs into a runtime home,
made now by the host's openssl: three roots of the "trusted" domain
(Alpha, Beta, Gamma Roots), one in each source read in turn, so that the
store lists them in that order: the SIM's WIM and DF certificate
directories of File.rootdir /Windows/ and the platform store (roots/ of
the home); an operator root in the DF directory, named by a "dommap.utf"
in the security root (File.basedir /Mini SD/VYlo/JAR/); a
signer under each trusted root, and in files/signed/ a copy of a suite
per trusted root, signed by that root's signer: NAME.jad and NAME.jar for
NAME alpha, beta and gamma. hashes.txt holds each root's key hash (Base64
of the SHA-1 of its encoding) as computed here.
Usage: make_settings_roots.py HOME SUITE.jad SUITE.jar
Exits 77 without openssl (or java, which the certificate maker asks for)."""
import base64
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_cert_cases import Maker  # noqa: E402  (exits 77 without openssl or java)
from make_root_cases import key_hash, utf  # noqa: E402

WIM = "files/Windows/certs/SIM/WIM/trustedCertificates"
DF = "files/Windows/certs/SIM/DF/trustedCertificates"
PLATFORM = "roots"
SECURITY = "files/Mini SD/VYlo/JAR"

# name, subject, serial, where it goes (folder, file name).
TRUSTED = [
    ("alpha", "/C=FR/O=Alpha Roots/CN=Alpha Root", "0B01", (WIM, "alpha.cer")),
    ("beta", "/C=FR/O=Beta Roots/CN=Beta Root", "0B02", (DF, "beta.cer")),
    ("gamma", "/C=FR/O=Gamma Roots/CN=Gamma Root", "0B03", (PLATFORM, "10_gamma.der")),
]
OPERATOR = ("operator", "/C=DE/O=Operator Net/CN=Operator Root", "0B04", (DF, "operator.cer"))


def descriptor(path):
    """The descriptor's attributes in order, as (name, value) pairs."""
    pairs = []
    with open(path) as f:
        for line in f:
            if ":" in line:
                name, value = line.split(":", 1)
                pairs.append((name.strip(), value.strip()))
    return pairs


def main():
    home, jad, jar = sys.argv[1:4]
    signed = os.path.join(home, "files", "signed")
    for folder in (WIM, DF, PLATFORM, SECURITY, "files/signed"):
        os.makedirs(os.path.join(home, folder), exist_ok=True)
    attributes = descriptor(jad)
    with tempfile.TemporaryDirectory() as work, tempfile.TemporaryDirectory() as made:
        m = Maker(work, made)
        hashes = []
        for name, subject, serial, (folder, file_name) in TRUSTED + [OPERATOR]:
            m.key(name)
            der = m.cert(name, subject, name, extensions="root", serial=serial)
            with open(os.path.join(home, folder, file_name), "wb") as f:
                f.write(der)
            hashes.append("%s %s\n" % (name, key_hash(der)))
            if name == "operator":
                with open(os.path.join(home, SECURITY, "dommap.utf"), "wb") as f:
                    f.write(utf(key_hash(der)) + utf("operator"))
        with open(os.path.join(signed, "hashes.txt"), "w") as f:
            f.write("".join(hashes))
        for name, _, _, _ in TRUSTED:
            signer = name + "_signer"
            m.key(signer)
            cert = m.cert(signer, "/C=FR/O=Vylo Tests/CN=Signed under %s" % name.title(), signer, name, name,
                          extensions="leaf")
            suite_jar = os.path.join(signed, name + ".jar")
            shutil.copyfile(jar, suite_jar)
            signature = m.openssl("dgst", "-sha1", "-sign", m.keys[signer], suite_jar).stdout
            lines = ["%s: %s\n" % (k, name + ".jar" if k == "MIDlet-Jar-URL" else v) for k, v in attributes]
            lines.append("MIDlet-Jar-RSA-SHA1: %s\n" % base64.b64encode(signature).decode())
            lines.append("MIDlet-Certificate-1-1: %s\n" % base64.b64encode(cert).decode())
            with open(os.path.join(signed, name + ".jad"), "w") as f:
                f.write("".join(lines))


if __name__ == "__main__":
    main()

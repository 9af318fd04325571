#!/usr/bin/env python3
"""Writes HOME/files/certs/ for the CertificateChains program: RSA keys and
X.509 certificates the host's openssl makes now (roots, intermediates with
path-length constraints, leaves signed with SHA-1, MD5 and SHA-256, dates in
the past, the future and past 2050, odd extensions), damaged copies, and
cases.txt: the test store's roots, the chains with the usage masks to check
them with and openssl verify's verdict, and the damaged files. fields.txt
holds what the host JVM's CertificateFactory reads from each certificate
(CertFieldsOnHost.java).
Usage: make_cert_cases.py HOME [HOME...]: the same files in each home."""
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_rsa_cases import forge_after_hash  # noqa: E402

if shutil.which("openssl") is None or shutil.which("java") is None:
    sys.exit(77)

HERE = os.path.dirname(os.path.abspath(__file__))
NOW_TO_2049 = ("20200101000000Z", "20491231235959Z")
TO_2060 = ("20200101000000Z", "20601231235959Z")

EXTENSIONS = """
[root]
basicConstraints = critical,CA:true
keyUsage = critical,keyCertSign,cRLSign
[ca]
basicConstraints = critical,CA:true
keyUsage = critical,keyCertSign,cRLSign
[ca_pathlen0]
basicConstraints = critical,CA:true,pathlen:0
[ca_pathlen1]
basicConstraints = critical,CA:true,pathlen:1
[ca_pathlen3]
basicConstraints = critical,CA:true,pathlen:3
[ca_pathlen5]
basicConstraints = critical,CA:true,pathlen:5
[ca_without_cert_sign]
basicConstraints = critical,CA:true
keyUsage = critical,digitalSignature
[not_ca]
basicConstraints = CA:false
[leaf]
basicConstraints = CA:false
keyUsage = critical,digitalSignature,keyEncipherment
extendedKeyUsage = serverAuth,codeSigning
subjectAltName = DNS:host.example,email:someone@example.org,URI:http://example.org/a,IP:127.0.0.1,DNS:www.host.example
[plain]
basicConstraints = CA:false
[server_only]
extendedKeyUsage = serverAuth
[encipher_only]
keyUsage = critical,keyEncipherment
[decipher_only]
keyUsage = critical,digitalSignature,decipherOnly
[unknown_critical]
1.2.3.4 = critical,DER:05:00
[unknown_noncritical]
1.2.3.4 = DER:05:00
[long_san]
subjectAltName = DNS:a.example,URI:http://example.org/%s,DNS:b.example
""" % ("x" * 200)

CA_CONFIG = """
[ca]
default_ca = test_ca
[test_ca]
database = {work}/index.txt
new_certs_dir = {work}/new
serial = {work}/serial
policy = anything
unique_subject = no
email_in_dn = yes
[anything]
countryName = optional
"""


class Maker:
    def __init__(self, work, out):
        self.work = work
        self.out = out
        self.keys = {}
        self.serial = 0x10
        os.makedirs(os.path.join(work, "new"))
        open(os.path.join(work, "index.txt"), "w").close()
        with open(os.path.join(work, "ca.cnf"), "w") as f:
            f.write(CA_CONFIG.format(work=work))
        with open(os.path.join(work, "ext.cnf"), "w") as f:
            f.write(EXTENSIONS)

    def openssl(self, *args, check=True):
        return subprocess.run(["openssl", *args], check=check, capture_output=True, cwd=self.work)

    def key(self, name, bits=1024, e=65537):
        path = os.path.join(self.work, name + ".key")
        self.openssl("genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:%d" % bits,
                     "-pkeyopt", "rsa_keygen_pubexp:%d" % e, "-out", path)
        self.keys[name] = path
        return path

    def cert(self, name, subject, key, issuer=None, issuer_key=None, md="sha1", dates=NOW_TO_2049,
             extensions=None, serial=None):
        """Issues name.der; issuer None makes it self-signed."""
        csr = os.path.join(self.work, name + ".csr")
        pem = os.path.join(self.work, name + ".pem")
        self.openssl("req", "-new", "-utf8", "-key", self.keys[key], "-subj", subject, "-out", csr)
        self.serial += 1
        with open(os.path.join(self.work, "serial"), "w") as f:
            f.write((serial or "%02X" % self.serial) + "\n")
        args = ["ca", "-batch", "-config", "ca.cnf", "-utf8", "-preserveDN", "-notext", "-md", md,
                "-startdate", dates[0], "-enddate", dates[1], "-in", csr, "-out", pem]
        if extensions:
            args += ["-extfile", "ext.cnf", "-extensions", extensions]
        if issuer is None:
            args += ["-selfsign", "-keyfile", self.keys[key]]
        else:
            args += ["-cert", os.path.join(self.work, issuer + ".pem"), "-keyfile", self.keys[issuer_key]]
        self.openssl(*args)
        der = self.openssl("x509", "-in", pem, "-outform", "DER").stdout
        self.write(name, der)
        return der

    def write(self, name, der, pem=False):
        path = os.path.join(self.out, name + ".der")
        with open(path, "wb") as f:
            f.write(der)
        if pem:
            self.openssl("x509", "-inform", "DER", "-in", path, "-out", os.path.join(self.work, name + ".pem"))

    def verify(self, chain, roots, eku):
        """openssl verify's verdict on the chain against the roots."""
        untrusted = os.path.join(self.work, "untrusted.pem")
        trusted = os.path.join(self.work, "trusted.pem")
        with open(untrusted, "w") as f:
            for name in chain[1:]:
                f.write(open(os.path.join(self.work, name + ".pem")).read())
        with open(trusted, "w") as f:
            for name in roots:
                f.write(open(os.path.join(self.work, name + ".pem")).read())
        leaf = os.path.join(self.work, chain[0] + ".pem")
        if not os.path.exists(leaf):
            return "unreadable"
        args = ["verify", "-auth_level", "0", "-CAfile", trusted]
        if len(chain) > 1:
            args += ["-untrusted", untrusted]
        if eku == 2:
            args += ["-purpose", "sslserver"]
        r = self.openssl(*(args + [leaf]), check=False)
        if r.returncode == 0:
            return "ok"
        for line in r.stdout.decode().splitlines() + r.stderr.decode().splitlines():
            if line.startswith("error "):
                return "refused_" + line.split()[1]
        return "refused"


def der_header(der, at):
    """(header length, content length) of the element at."""
    first = der[at + 1]
    if first < 0x80:
        return 2, first
    n = first & 0x7F
    return 2 + n, int.from_bytes(der[at + 2:at + 2 + n], "big")


def der_element(tag, content):
    n = len(content)
    if n < 0x80:
        length = bytes([n])
    else:
        raw = n.to_bytes((n.bit_length() + 7) // 8, "big")
        length = bytes([0x80 | len(raw)]) + raw
    return bytes([tag]) + length + content


def children(der, start, end):
    """The elements between start and end as byte strings."""
    out = []
    while start < end:
        h, n = der_header(der, start)
        out.append(der[start:start + h + n])
        start += h + n
    return out


def split_certificate(der):
    """tbs, signature algorithm and signature BIT STRING of a certificate."""
    h, n = der_header(der, 0)
    return children(der, h, h + n)


def with_signature(der, signature):
    tbs, algorithm, _ = split_certificate(der)
    return der_element(0x30, tbs + algorithm + der_element(0x03, b"\x00" + signature))


def forged(der, root_n, k):
    """der with a signature under an exponent-3 key that a loose check
    accepts: the right hash followed by garbage."""
    tbs = split_certificate(der)[0]
    digest_info = bytes.fromhex("3021300906052b0e03021a05000414")
    s, _ = forge_after_hash(root_n, k, digest_info, hashlib.sha1(tbs).digest())
    return with_signature(der, s.to_bytes(k, "big"))


def algorithm_id(x):
    """AlgorithmIdentifier of PKCS#1 signature algorithm 1.2.840.113549.1.1.x."""
    return bytes.fromhex("300d06092a864886f70d0101") + bytes([x]) + b"\x05\x00"


def tbs_fields(der):
    tbs = split_certificate(der)[0]
    h, n = der_header(tbs, 0)
    fields = children(tbs, h, h + n)
    return fields, 1 if fields[0][0] == 0xA0 else 0


def resigned(maker, der, key, x, digest_info, hash_of):
    """der signed again by key with algorithm x, whose hash openssl may lack."""
    fields, first = tbs_fields(der)
    fields[first + 1] = algorithm_id(x)
    tbs = der_element(0x30, b"".join(fields))
    data = os.path.join(maker.work, "digest_info.bin")
    with open(data, "wb") as f:
        f.write(digest_info + hash_of(tbs))
    signature = maker.openssl("pkeyutl", "-sign", "-inkey", maker.keys[key], "-pkeyopt", "rsa_padding_mode:pkcs1",
                              "-in", data).stdout
    return der_element(0x30, tbs + algorithm_id(x) + der_element(0x03, b"\x00" + signature))


def md2(data):
    return subprocess.run(["java", os.path.join(HERE, "HostMd2.java")], input=data, check=True,
                          capture_output=True).stdout


def md4(data):
    return subprocess.run(["openssl", "dgst", "-md4", "-binary", "-provider", "legacy", "-provider", "default"],
                          input=data, check=True, capture_output=True).stdout


def modulus_of(maker, key):
    text = maker.openssl("rsa", "-in", maker.keys[key], "-noout", "-modulus").stdout.decode()
    return int(text.strip().split("=")[1], 16)


def main():
    home = sys.argv[1]
    out = os.path.join(home, "files", "certs")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    cases = []
    with tempfile.TemporaryDirectory() as work:
        m = Maker(work, out)
        for name in ("root", "old_root", "inter", "inter_a", "inter_b", "leaf"):
            m.key(name)
        m.key("root_e3", 2048, 3)

        root_dn = "/C=FR/O=Vylo Tests/CN=Vylo Test Root"
        m.cert("root", root_dn, "root", dates=TO_2060, extensions="root", md="sha256")
        m.cert("old_root", "/O=Vylo Tests/CN=Vylo Old Root", "old_root", dates=("20000101000000Z", "20101231235959Z"),
               extensions="root")
        m.cert("root_e3", "/O=Vylo Tests/CN=Vylo Exponent 3 Root", "root_e3", dates=TO_2060, extensions="root")
        # A root that signed itself with MD5: nothing relies on that signature.
        m.key("root_md5")
        m.cert("root_md5", "/O=Vylo Tests/CN=Vylo MD5 Root", "root_md5", dates=TO_2060, extensions="root", md="md5")
        roots = ["root", "old_root", "root_e3", "root_md5"]

        def under_root(name, subject, **kw):
            kw.setdefault("extensions", "plain")
            return m.cert(name, subject, "leaf", "root", "root", **kw)

        special_dn = ("/C=CH/ST=Z\u00fcrich/L=Z\u00fcrich/O=Example, Inc./OU=R\\+D \"Lab\"; <x>"
                      "/CN=host.example/emailAddress=someone@example.org")
        under_root("leaf_sha1", special_dn, extensions="leaf", serial="9A3F1B2C4D5E6F708192A3B4C5D6E7F8")
        under_root("leaf_md5", "/O=Vylo Tests/CN=MD5 leaf", md="md5")
        under_root("leaf_sha256", "/O=Vylo Tests/CN=SHA-256 leaf", md="sha256")
        under_root("leaf_expired", "/CN=Expired leaf", dates=("20010101000000Z", "20021231235959Z"))
        under_root("leaf_not_yet_valid", "/CN=Future leaf", dates=("20550101000000Z", "20601231235959Z"))
        under_root("leaf_until_2060", "/CN=Long leaf", dates=TO_2060)
        under_root("leaf_decipher_only", "/CN=Decipher leaf", extensions="decipher_only")
        under_root("leaf_unknown_critical", "/CN=Critical leaf", extensions="unknown_critical")
        under_root("leaf_unknown_noncritical", "/CN=Noncritical leaf", extensions="unknown_noncritical")
        under_root("leaf_server_only", "/CN=Server leaf", extensions="server_only")
        under_root("leaf_encipher_only", "/CN=Encipher leaf", extensions="encipher_only")
        under_root("leaf_long_san", "/CN=Long SAN leaf", extensions="long_san")
        under_root("leaf_v1", "/C=FR/CN=Version 1 leaf", extensions=None)
        m.cert("leaf_old_root", "/CN=Old root leaf", "leaf", "old_root", "old_root")
        e3 = m.cert("leaf_e3", "/CN=Exponent 3 leaf", "leaf", "root_e3", "root_e3", extensions="plain")
        m.write("leaf_e3_forged", forged(e3, modulus_of(m, "root_e3"), 256), pem=True)
        to_resign = under_root("leaf_to_resign", "/O=Vylo Tests/CN=Re-signed leaf")
        m.write("leaf_md2", resigned(m, to_resign, "root", 2, bytes.fromhex("3020300c06082a864886f70d020205000410"),
                                     md2), pem=True)
        m.write("leaf_md4", resigned(m, to_resign, "root", 3, bytes.fromhex("3020300c06082a864886f70d020405000410"),
                                     md4), pem=True)

        # One intermediate, and pairs of them with path-length constraints:
        # leaf <- B <- A <- root.
        m.cert("inter", "/O=Vylo Tests/CN=Vylo Intermediate", "inter", "root", "root", extensions="ca")
        m.cert("leaf_via_inter", "/CN=Leaf via intermediate", "leaf", "inter", "inter", extensions="plain")
        m.cert("inter_not_ca", "/CN=Not a CA", "inter", "root", "root", extensions="not_ca")
        m.cert("leaf_via_not_ca", "/CN=Leaf via not a CA", "leaf", "inter_not_ca", "inter", extensions="plain")
        m.cert("inter_without_cert_sign", "/CN=No keyCertSign", "inter", "root", "root",
               extensions="ca_without_cert_sign")
        m.cert("leaf_via_no_cert_sign", "/CN=Leaf via no keyCertSign", "leaf", "inter_without_cert_sign", "inter",
               extensions="plain")
        m.cert("other_inter", "/O=Vylo Tests/CN=Another Intermediate", "inter_a", "root", "root", extensions="ca")
        # MD5 anywhere below a root: an intermediate the root signed so, and
        # a chain up to the root that signed itself with MD5.
        m.cert("inter_md5", "/O=Vylo Tests/CN=MD5 Intermediate", "inter_a", "root", "root", extensions="ca", md="md5")
        m.cert("leaf_via_inter_md5", "/CN=Leaf via MD5 intermediate", "leaf", "inter_md5", "inter_a",
               extensions="plain")
        m.cert("leaf_under_md5_root", "/CN=Leaf under MD5 root", "leaf", "root_md5", "root_md5", extensions="plain")

        pairs = [("0", "none"), ("0", "0"), ("1", "0"), ("3", "none"), ("5", "3"), ("none", "none")]
        chains = []
        for a, b in pairs:
            tag = "a%s_b%s" % (a, b)
            a_ext = "ca" if a == "none" else "ca_pathlen" + a
            b_ext = "ca" if b == "none" else "ca_pathlen" + b
            m.cert("a_" + tag, "/CN=A " + tag, "inter_a", "root", "root", extensions=a_ext)
            m.cert("b_" + tag, "/CN=B " + tag, "inter_b", "a_" + tag, "inter_a", extensions=b_ext)
            m.cert("leaf_" + tag, "/CN=Leaf " + tag, "leaf", "b_" + tag, "inter_b", extensions="plain")
            chains.append(("pathlen_" + tag, -1, -1, ["leaf_" + tag, "b_" + tag, "a_" + tag]))
        # A below pathLen 0 directly: allowed.
        m.cert("leaf_under_a0", "/CN=Leaf under A 0", "leaf", "a_a0_bnone", "inter_a", extensions="plain")
        chains.append(("pathlen_a0_direct", -1, -1, ["leaf_under_a0", "a_a0_bnone"]))

        chains[:0] = [
            ("sha1_leaf", -1, -1, ["leaf_sha1"]),
            ("sha1_leaf_code_signing", 1, 8, ["leaf_sha1"]),
            ("sha1_leaf_server", -1, 2, ["leaf_sha1"]),
            ("md5_leaf", -1, -1, ["leaf_md5"]),
            ("sha256_leaf", -1, -1, ["leaf_sha256"]),
            ("md2_leaf", -1, -1, ["leaf_md2"]),
            ("md4_leaf", -1, -1, ["leaf_md4"]),
            ("md5_intermediate", -1, -1, ["leaf_via_inter_md5", "inter_md5"]),
            ("root_signed_itself_with_md5", -1, -1, ["leaf_under_md5_root"]),
            ("md5_root_as_the_chain", -1, -1, ["root_md5"]),
            ("expired_leaf", -1, -1, ["leaf_expired"]),
            ("not_yet_valid_leaf", -1, -1, ["leaf_not_yet_valid"]),
            ("leaf_valid_until_2060", -1, -1, ["leaf_until_2060"]),
            ("unknown_critical_extension", -1, -1, ["leaf_unknown_critical"]),
            ("unknown_noncritical_extension", -1, -1, ["leaf_unknown_noncritical"]),
            ("server_only_for_code_signing", 1, 8, ["leaf_server_only"]),
            ("server_only_for_ssl", -1, 2, ["leaf_server_only"]),
            ("encipher_only_for_signing", 1, 8, ["leaf_encipher_only"]),
            ("decipher_only_asked_for", 0x101, -1, ["leaf_decipher_only"]),
            ("decipher_only_for_key_agreement", 0x10, -1, ["leaf_decipher_only"]),
            ("version_1_leaf", -1, -1, ["leaf_v1"]),
            ("expired_root", -1, -1, ["leaf_old_root"]),
            ("exponent_3_root", -1, -1, ["leaf_e3"]),
            ("exponent_3_forgery", -1, -1, ["leaf_e3_forged"]),
            ("via_intermediate", -1, -1, ["leaf_via_inter", "inter"]),
            ("extra_certificates_after_root", -1, -1, ["leaf_sha1", "inter", "root"]),
            ("missing_intermediate", -1, -1, ["leaf_via_inter"]),
            ("wrong_intermediate", -1, -1, ["leaf_via_inter", "other_inter"]),
            ("intermediate_not_ca", -1, -1, ["leaf_via_not_ca", "inter_not_ca"]),
            ("intermediate_without_cert_sign", -1, -1, ["leaf_via_no_cert_sign", "inter_without_cert_sign"]),
        ]

        for name in roots:
            cases.append("root %s" % name)
        for name, ku, eku, chain in chains:
            cases.append("chain %s %d %d %s %s" % (name, ku, eku, m.verify(chain, roots, eku), " ".join(chain)))

        # Damaged copies of certificates, each with what breaks.
        good = open(os.path.join(out, "leaf_sha1.der"), "rb").read()
        damaged = {
            "empty": b"",
            "two_bytes": good[:2],
            "cut_in_half": good[:len(good) // 2],
            "cut_before_signature": good[:-10],
        }
        # The TBS claims 256 more bytes than the certificate holds.
        tbs_length = int.from_bytes(good[6:8], "big")
        damaged["tbs_past_certificate"] = good[:6] + (tbs_length + 256).to_bytes(2, "big") + good[8:]
        # The dNSName entry claims 64 bytes, past the end of the list.
        at = good.index(b"\x82\x0chost.example")
        damaged["alt_name_past_extension"] = good[:at + 1] + b"\x40" + good[at + 2:]
        # The subject's common name as a BMPString.
        at = good.index(b"\x0c\x0chost.example")
        damaged["bmp_string_in_subject"] = good[:at] + b"\x1e" + good[at + 1:]
        # The signature's unused-bits byte.
        signature = split_certificate(good)[2]
        damaged["signature_unused_bits"] = good[:len(good) - len(signature) + 3] + b"\x01" + good[len(good) - len(signature) + 4:]
        ca = open(os.path.join(out, "b_a5_b3.der"), "rb").read()
        at = ca.index(b"\x01\x01\xff\x02\x01\x03")
        damaged["negative_path_length"] = ca[:at + 5] + b"\xfd" + ca[at + 6:]
        # Extensions appended to a version 1 certificate.
        v1 = open(os.path.join(out, "leaf_v1.der"), "rb").read()
        tbs, algorithm, sig = split_certificate(v1)
        h, n = der_header(tbs, 0)
        extensions = der_element(0xA3, der_element(0x30, b""))
        damaged["version_1_with_extensions"] = der_element(
            0x30, der_element(0x30, tbs[h:] + extensions) + algorithm + sig)
        fields, first = tbs_fields(good)
        fields[first + 3] = der_element(0x30, der_element(0x17, b"2001010000Z") + der_element(0x17, b"491231235959Z"))
        damaged["utc_time_without_seconds"] = der_element(
            0x30, der_element(0x30, b"".join(fields)) + b"".join(split_certificate(good)[1:]))
        # An EC key where the RSA key should be.
        m.openssl("ecparam", "-name", "prime256v1", "-genkey", "-noout", "-out", "ec.key")
        m.openssl("req", "-new", "-x509", "-key", "ec.key", "-subj", "/CN=EC", "-days", "30", "-outform", "DER",
                  "-out", "ec.der")
        damaged["ec_key"] = open(os.path.join(work, "ec.der"), "rb").read()
        for name, der in damaged.items():
            m.write("damaged_" + name, der)
            cases.append("damaged %s" % name)

    with open(os.path.join(out, "cases.txt"), "w") as f:
        f.write("\n".join(cases) + "\n")
    names = sorted(n[:-4] for n in os.listdir(out) if n.endswith(".der") and not n.startswith("damaged_"))
    fields = subprocess.run(["java", os.path.join(HERE, "CertFieldsOnHost.java"), out] + names,
                            check=True, capture_output=True).stdout
    with open(os.path.join(out, "fields.txt"), "wb") as f:
        f.write(fields)
    for other in sys.argv[2:]:
        shutil.rmtree(os.path.join(other, "files", "certs"), ignore_errors=True)
        shutil.copytree(out, os.path.join(other, "files", "certs"))


if __name__ == "__main__":
    main()

package com.vylo.security;

import com.vylo.crypto.Bytes;
import com.vylo.crypto.Cipher;
import com.vylo.crypto.CryptoFailure;
import com.vylo.crypto.Digest;
import com.vylo.crypto.Key;
import com.vylo.crypto.KeyFactory;
import com.vylo.crypto.RsaKey;
import java.io.IOException;
import java.util.Vector;
import javax.microedition.pki.Certificate;
import javax.microedition.pki.CertificateException;

// An X.509 certificate with an RSA key, parsed from DER, and the checks of
// a chain of them against trusted roots. Signatures are PKCS#1 v1.5 with
// SHA-1, or MD2 and MD5 on a root's own certificate; any other algorithm
// parses but never verifies.
public final class X509Certificate implements Certificate {
    public static final int KEY_CERT_SIGN = 0x20;
    private static final int RSA_ENCRYPTION = 1;
    private static final int MD2_WITH_RSA = 2;
    private static final int MD5_WITH_RSA = 4;
    private static final int SHA1_WITH_RSA = 5;

    // DigestInfo headers (RFC 8017, 9.2) in front of each hash.
    private static final byte[] MD2_INFO = {0x30, 0x20, 0x30, 0x0c, 0x06, 0x08, 0x2a, (byte) 0x86, 0x48, (byte) 0x86,
        (byte) 0xf7, 0x0d, 0x02, 0x02, 0x05, 0x00, 0x04, 0x10};
    private static final byte[] MD5_INFO = {0x30, 0x20, 0x30, 0x0c, 0x06, 0x08, 0x2a, (byte) 0x86, 0x48, (byte) 0x86,
        (byte) 0xf7, 0x0d, 0x02, 0x05, 0x05, 0x00, 0x04, 0x10};
    private static final byte[] SHA1_INFO = {0x30, 0x21, 0x30, 0x09, 0x06, 0x05, 0x2b, 0x0e, 0x03, 0x02, 0x1a, 0x05,
        0x00, 0x04, 0x14};

    private byte version = 1;
    private String serialNumber;
    private final String[] subjectNames = new String[3];
    private final String[] issuerNames = new String[3];
    private long notBefore;
    private long notAfter;
    private RsaKey publicKey;
    private byte[] der;
    private int tbsOffset;
    private int tbsLength;
    private byte signatureAlgorithm = -1;
    private byte[] signature;
    private byte[] tbsDigest;
    boolean unknownCriticalExtension;
    CertificateExtensions subjectAltNames;
    boolean isCA;
    int pathLength;
    int keyUsage = -1;
    int extendedKeyUsage = -1;
    private byte[] publicKeyHash;

    private X509Certificate() {
    }

    // The methods below come first: their table slots are in this order.

    public long getNotBefore() {
        return notBefore;
    }

    public long getNotAfter() {
        return notAfter;
    }

    public String getType() {
        return "X.509";
    }

    public String getVersion() {
        return Integer.toString(version);
    }

    public String getSigAlgName() {
        switch (signatureAlgorithm) {
            case MD5_WITH_RSA:
                return "MD5withRSA";
            case MD2_WITH_RSA:
                return "MD2withRSA";
            case SHA1_WITH_RSA:
                return "SHA1withRSA";
            case -1:
                return "None";
            case 3:
                return "MD4withRSA";
            default:
                return "Unknown (" + signatureAlgorithm + ")";
        }
    }

    public String getSubject() {
        return subjectNames[0];
    }

    public String getIssuer() {
        return issuerNames[0];
    }

    public String getSerialNumber() {
        return serialNumber;
    }

    // The subjectAltName entries, the certificate's last one first.
    public CertificateExtensions getSubjectAltNames() {
        return subjectAltNames;
    }

    public byte[] getPublicKeyHash() {
        return publicKeyHash;
    }

    public RsaKey getPublicKey() throws CertificateException {
        if (publicKey == null) {
            throw new CertificateException(this, CertificateException.UNSUPPORTED_PUBLIC_KEY_TYPE);
        }
        return publicKey;
    }

    // The pathLenConstraint of a CA (0xFFFF without one), -1 for others.
    public int getPathLength() {
        return isCA ? pathLength : -1;
    }

    // "O, C" of the subject when it has both, else the whole subject.
    public String organizationLabel() {
        if (subjectNames[1] != null && subjectNames[2] != null) {
            return subjectNames[1] + ", " + subjectNames[2];
        }
        return subjectNames[0];
    }

    // The SHA-1 of a whole encoded certificate: the key of its root entry.
    public static byte[] keyHash(byte[] der) {
        try {
            Digest sha1 = Digest.getInstance(Digest.SHA1);
            byte[] hash = new byte[sha1.getDigestLength()];
            sha1.digest(der, 0, der.length, hash, 0);
            return hash;
        } catch (CryptoFailure e) {
            throw new RuntimeException(e.getMessage());
        }
    }

    // ---- parsing

    // Malformed bytes in the range end as IOException, whatever is wrong.
    public static X509Certificate parse(byte[] bytes, int offset, int length) throws IOException {
        if (offset < 0 || length < 0 || offset > bytes.length - length) {
            throw new ArrayIndexOutOfBoundsException();
        }
        X509Certificate cert = new X509Certificate();
        cert.der = new byte[length];
        System.arraycopy(bytes, offset, cert.der, 0, length);
        try {
            cert.read(new DerReader(cert.der));
        } catch (IndexOutOfBoundsException e) {
            throw new IOException(DerReader.BAD_LENGTH);
        } catch (NegativeArraySizeException e) {
            throw new IOException(DerReader.BAD_LENGTH);
        } catch (CryptoFailure e) {
            throw new IOException(e.getMessage());
        }
        return cert;
    }

    private void read(DerReader in) throws IOException, CryptoFailure {
        int end = in.contentEnd(DerReader.SEQUENCE, der.length);
        tbsOffset = in.position;
        int tbsEnd = in.contentEnd(DerReader.SEQUENCE, end);
        tbsLength = tbsEnd - tbsOffset;
        if ((der[in.position] & 0xf0) == 0xa0) {
            int fieldLength = der[in.position + 1] & 0xff;
            if (fieldLength < 1 || fieldLength > tbsEnd - in.position - 2) {
                throw new IOException("Version info too long");
            }
            in.position += 2 + fieldLength;
            version = (byte) (der[in.position - 1] + 1);
        }
        int serialLength = in.enter(DerReader.INTEGER, tbsEnd);
        serialNumber = in.hexColon(in.position, serialLength);
        in.position += serialLength;
        in.parseAlgorithmId();
        int issuerEnd = in.contentEnd(DerReader.SEQUENCE, tbsEnd);
        try {
            in.parseName(issuerEnd, issuerNames);
        } catch (IOException e) {
            throw new IOException("Could not parse issuer name");
        }
        readValidity(in, tbsEnd);
        int subjectEnd = in.contentEnd(DerReader.SEQUENCE, tbsEnd);
        if (subjectEnd > in.position) {
            try {
                in.parseName(subjectEnd, subjectNames);
            } catch (IOException e) {
                throw new IOException("Could not parse subject name");
            }
        }
        readPublicKey(in, tbsEnd);
        if (in.position != tbsEnd) {
            if (version < 3) {
                throw new IOException("Unexpected extensions in old version cert");
            }
            in.parseExtensions(tbsEnd, this);
        }
        signatureAlgorithm = (byte) in.parseAlgorithmId();
        tbsDigest = digestOf(signatureAlgorithm, der, tbsOffset, tbsLength);
        int signatureLength = in.enter(DerReader.BIT_STRING, end);
        if (signatureLength < 1 || der[in.position] != 0) {
            throw new IOException("Bitstring error in signature parsing");
        }
        int valueLength = signatureLength - 1;
        if (valueLength > 0) {
            // Right-aligned in whole 64-bit words, as the key sizes are.
            signature = new byte[(valueLength + 7) / 8 * 8];
            System.arraycopy(der, in.position + 1, signature, signature.length - valueLength, valueLength);
        }
        in.position += signatureLength;
        if (in.position != end) {
            throw new IOException(DerReader.BAD_LENGTH);
        }
    }

    private void readValidity(DerReader in, int tbsEnd) throws IOException {
        try {
            int validityEnd = in.contentEnd(DerReader.SEQUENCE, tbsEnd);
            notBefore = in.readTime();
            notAfter = in.readTime();
            if (in.position != validityEnd) {
                throw new IOException(DerReader.BAD_LENGTH);
            }
        } catch (IOException e) {
            throw new IOException("Could not parse validity informationcaught " + e.getMessage());
        }
    }

    private void readPublicKey(DerReader in, int tbsEnd) throws IOException, CryptoFailure {
        int infoEnd = in.contentEnd(DerReader.SEQUENCE, tbsEnd);
        if (in.parseAlgorithmId() != RSA_ENCRYPTION) {
            in.position = infoEnd;
        }
        int bitsEnd = in.contentEnd(DerReader.BIT_STRING, infoEnd);
        if (bitsEnd == in.position || der[in.position] != 0) {
            throw new IOException("Bitstring error while parsing public key information");
        }
        in.position++;
        publicKeyHash = digestOf(SHA1_WITH_RSA, der, in.position, bitsEnd - in.position);
        int keyEnd = in.contentEnd(DerReader.SEQUENCE, bitsEnd);
        int modulusLength = in.enter(DerReader.INTEGER, keyEnd);
        int modulus = in.position;
        if (modulusLength > 0 && der[modulus] == 0) {
            modulus++;
            modulusLength--;
        }
        in.position = modulus + modulusLength;
        int exponentLength = in.enter(DerReader.INTEGER, keyEnd);
        int exponent = in.position;
        if (exponentLength > 0 && der[exponent] == 0) {
            exponent++;
            exponentLength--;
        }
        in.position = infoEnd;
        if (isZero(modulus, modulusLength) || isZero(exponent, exponentLength)) {
            throw new IOException("Bad RSA public key");
        }
        RsaKey key = (RsaKey) KeyFactory.create(Key.RSA_PUBLIC, modulusLength * 8);
        key.setModulus(der, modulus, modulusLength);
        key.setExponent(der, exponent, exponentLength);
        publicKey = key;
    }

    private boolean isZero(int offset, int length) {
        for (int i = 0; i < length; i++) {
            if (der[offset + i] != 0) {
                return false;
            }
        }
        return true;
    }

    // null for an algorithm without a digest here.
    private static byte[] digestOf(int algorithm, byte[] bytes, int offset, int length) throws CryptoFailure {
        int kind;
        switch (algorithm) {
            case MD2_WITH_RSA:
                kind = Digest.MD2;
                break;
            case MD5_WITH_RSA:
                kind = Digest.MD5;
                break;
            case SHA1_WITH_RSA:
                kind = Digest.SHA1;
                break;
            default:
                return null;
        }
        Digest digest = Digest.getInstance(kind);
        byte[] out = new byte[digest.getDigestLength()];
        digest.digest(bytes, offset, length, out, 0);
        return out;
    }

    // ---- checks of one certificate

    public void checkExtensions() throws CertificateException {
        if (unknownCriticalExtension) {
            throw new CertificateException(this, CertificateException.BAD_EXTENSIONS);
        }
    }

    public void checkValidity() throws CertificateException {
        checkValidity(System.currentTimeMillis());
    }

    public void checkValidity(long time) throws CertificateException {
        if (time < notBefore) {
            throw new CertificateException(this, CertificateException.NOT_YET_VALID);
        }
        if (time > notAfter) {
            throw new CertificateException(this, CertificateException.EXPIRED);
        }
    }

    // A mask of -1 asks for nothing; a certificate without the extension
    // allows every use.
    public void checkUsage(int keyUsageMask, int extendedKeyUsageMask) throws CertificateException {
        checkExtensions();
        if (keyUsageMask != -1 && keyUsage != -1 && (keyUsage & keyUsageMask) != keyUsageMask) {
            throw new CertificateException(this, CertificateException.INAPPROPRIATE_KEY_USAGE);
        }
        if (extendedKeyUsageMask != -1 && extendedKeyUsage != -1
                && (extendedKeyUsage & extendedKeyUsageMask) != extendedKeyUsageMask) {
            throw new CertificateException(this, CertificateException.INAPPROPRIATE_KEY_USAGE);
        }
        checkValidity();
    }

    // The public operation must give exactly the padded DigestInfo of the
    // TBS digest: nothing may follow the hash or hide in the padding.
    public void verifySignature(Key issuerKey) throws CertificateException {
        if (!(issuerKey instanceof RsaKey) || issuerKey.getType() != Key.RSA_PUBLIC) {
            throw new CertificateException("Issuer key not a public RSA", this,
                    CertificateException.VERIFICATION_FAILED);
        }
        if (signature == null) {
            throw new CertificateException(this, CertificateException.MISSING_SIGNATURE);
        }
        if (tbsDigest == null) {
            throw new CertificateException(this, CertificateException.UNSUPPORTED_SIGALG);
        }
        // Collisions make these forgeable; only a root's signature on itself,
        // which nothing relies on, may still use them.
        if ((signatureAlgorithm == MD2_WITH_RSA || signatureAlgorithm == MD5_WITH_RSA) && !selfSigned(issuerKey)) {
            throw new CertificateException(this, CertificateException.UNSUPPORTED_SIGALG);
        }
        byte[] info = signatureAlgorithm == MD2_WITH_RSA ? MD2_INFO
                : signatureAlgorithm == MD5_WITH_RSA ? MD5_INFO : SHA1_INFO;
        int k = ((RsaKey) issuerKey).blockLength();
        byte[] value = rightAligned(signature, k);
        byte[] block = new byte[k];
        int n;
        try {
            if (value == null) {
                throw new CryptoFailure(CryptoFailure.ILLEGAL_USE);
            }
            Cipher rsa = Cipher.getInstance(Cipher.RSA);
            rsa.init(issuerKey, Cipher.MODE_DECRYPT);
            n = rsa.doFinal(value, 0, k, block, 0);
        } catch (CryptoFailure e) {
            throw new CertificateException(this, CertificateException.VERIFICATION_FAILED);
        }
        if (n != info.length + tbsDigest.length || !startsWith(block, info)
                || !startsWith(block, info.length, tbsDigest)) {
            throw new CertificateException(this, CertificateException.VERIFICATION_FAILED);
        }
    }

    // The signature as a block of k bytes: the value is held in whole
    // 64-bit words, so a modulus of another length leaves zeros in front.
    private static byte[] rightAligned(byte[] value, int k) {
        int first = 0;
        while (first < value.length && value[first] == 0) {
            first++;
        }
        int length = value.length - first;
        if (length > k) {
            return null;
        }
        byte[] out = new byte[k];
        System.arraycopy(value, first, out, k - length, length);
        return out;
    }

    // Issued by itself: the same name and the key it carries.
    private boolean selfSigned(Key issuerKey) {
        if (publicKey == null || !getSubject().equals(getIssuer())) {
            return false;
        }
        RsaKey other = (RsaKey) issuerKey;
        return sameValue(publicKey, other, true) && sameValue(publicKey, other, false);
    }

    private static boolean sameValue(RsaKey a, RsaKey b, boolean modulus) {
        byte[] x = new byte[a.getSize() / 8];
        byte[] y = new byte[b.getSize() / 8];
        int m = modulus ? a.getModulus(x, 0) : a.getExponent(x, 0);
        int n = modulus ? b.getModulus(y, 0) : b.getExponent(y, 0);
        return m == n && m > 0 && Bytes.rangeEquals(x, 0, y, 0, m);
    }

    private static boolean startsWith(byte[] block, byte[] prefix) {
        return startsWith(block, 0, prefix);
    }

    private static boolean startsWith(byte[] block, int offset, byte[] expected) {
        for (int i = 0; i < expected.length; i++) {
            if (block[offset + i] != expected[i]) {
                return false;
            }
        }
        return true;
    }

    // ---- chains

    // Checks chain (the end-entity certificate first, each one followed by
    // its issuer) and returns the trusted root that anchors it. Certificates
    // after the one a root signed are not looked at.
    public static X509Certificate verify(Vector chain, int keyUsageMask, int extendedKeyUsageMask, RootLookup roots)
            throws CertificateException {
        X509Certificate cert = (X509Certificate) chain.elementAt(0);
        cert.checkUsage(keyUsageMask, extendedKeyUsageMask);
        for (int i = 1;; i++) {
            Vector candidates = roots.findByIssuer(cert.getIssuer());
            if (candidates != null && !candidates.isEmpty()) {
                return anchor(cert, candidates);
            }
            if (i >= chain.size()) {
                throw new CertificateException(cert, CertificateException.UNRECOGNIZED_ISSUER);
            }
            X509Certificate next = (X509Certificate) chain.elementAt(i);
            next.checkUsage(KEY_CERT_SIGN, extendedKeyUsageMask);
            if (!cert.getIssuer().equals(next.getSubject())) {
                throw new CertificateException(cert, CertificateException.BROKEN_CHAIN);
            }
            // RFC 5280: a pathLenConstraint counts the intermediates below.
            int p = next.getPathLength();
            if (p != DerReader.UNLIMITED_PATH && p < i - 1) {
                if (next.getIssuer().equals(next.getSubject())) {
                    throw new CertificateException(cert, CertificateException.UNRECOGNIZED_ISSUER);
                }
                throw new CertificateException(next, p == -1 ? CertificateException.UNAUTHORIZED_INTERMEDIATE_CA
                        : CertificateException.CERTIFICATE_CHAIN_TOO_LONG);
            }
            cert.verifySignature(next.getPublicKey());
            cert = next;
        }
    }

    // The first root whose key verifies cert's signature. A signature no
    // root could check (none, or an unsupported algorithm) keeps its reason.
    private static X509Certificate anchor(X509Certificate cert, Vector candidates) throws CertificateException {
        for (int r = 0; r < candidates.size(); r++) {
            X509Certificate root = (X509Certificate) candidates.elementAt(r);
            try {
                cert.verifySignature(root.getPublicKey());
            } catch (CertificateException e) {
                if (e.getReason() == CertificateException.MISSING_SIGNATURE
                        || e.getReason() == CertificateException.UNSUPPORTED_SIGALG) {
                    throw e;
                }
                continue;
            }
            try {
                root.checkValidity();
            } catch (CertificateException e) {
                if (e.getReason() == CertificateException.EXPIRED) {
                    throw new CertificateException(root, CertificateException.ROOT_CA_EXPIRED);
                }
                throw e;
            }
            return root;
        }
        throw new CertificateException(cert, CertificateException.VERIFICATION_FAILED);
    }
}

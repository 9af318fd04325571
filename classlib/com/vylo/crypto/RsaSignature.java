package com.vylo.crypto;

// Verification of RSA PKCS#1 v1.5 signatures over MD5 or SHA-1 (RFC 8017,
// 8.2.2): the whole expected encoding is built and compared byte for byte,
// so nothing may hide after the hash or inside the padding.
public final class RsaSignature extends Signature {
    public static final int MODE_SIGN = 1;
    public static final int MODE_VERIFY = 2;

    // The DigestInfo in front of each hash: algorithm identifier, NULL parameters, octet string.
    private static final byte[] MD5_PREFIX = {0x30, 0x20, 0x30, 0x0c, 0x06, 0x08, 0x2a, (byte) 0x86, 0x48,
        (byte) 0x86, (byte) 0xf7, 0x0d, 0x02, 0x05, 0x05, 0x00, 0x04, 0x10};
    private static final byte[] SHA1_PREFIX = {0x30, 0x21, 0x30, 0x09, 0x06, 0x05, 0x2b, 0x0e, 0x03, 0x02, 0x1a,
        0x05, 0x00, 0x04, 0x14};

    private byte algorithm;
    private Digest digest;
    private byte mode;
    private RsaKey key;

    RsaSignature(int algorithm) {
        init(algorithm);
    }

    private void init(int algorithm) {
        this.algorithm = (byte) algorithm;
        mode = 0;
        try {
            digest = Digest.getInstance(algorithm == RSA_MD5 ? Digest.MD5 : Digest.SHA1);
        } catch (CryptoFailure e) {
            digest = null;
        }
    }

    public void initKey(Key key, int mode) throws CryptoFailure {
        int wanted = mode == MODE_SIGN ? Key.RSA_PRIVATE : mode == MODE_VERIFY ? Key.RSA_PUBLIC : -1;
        if (!(key instanceof RsaKey) || key.getType() != wanted) {
            throw new CryptoFailure(CryptoFailure.ILLEGAL_VALUE);
        }
        this.key = (RsaKey) key;
        this.mode = (byte) mode;
    }

    public void update(byte[] data, int offset, int length) throws CryptoFailure {
        if (key == null) {
            throw new CryptoFailure(CryptoFailure.UNINITIALIZED_KEY);
        }
        if (digest == null || (mode != MODE_SIGN && mode != MODE_VERIFY)) {
            throw new CryptoFailure(CryptoFailure.INVALID_INITIALIZATION);
        }
        digest.update(data, offset, length);
    }

    // True only when the signature is k bytes below the modulus whose public
    // operation gives exactly 00 01 FF..FF 00 DigestInfo hash.
    public boolean verify(byte[] data, int offset, int length, byte[] signature, int signatureOffset,
            int signatureLength) throws CryptoFailure {
        if (key == null) {
            throw new CryptoFailure(CryptoFailure.UNINITIALIZED_KEY);
        }
        if (digest == null || mode != MODE_VERIFY) {
            throw new CryptoFailure(CryptoFailure.INVALID_INITIALIZATION);
        }
        byte[] hash = new byte[digest.getDigestLength()];
        digest.digest(data, offset, length, hash, 0);
        int k = key.blockLength();
        if (signatureLength != k || !Cipher.fits(signature, signatureOffset, k)) {
            return false;
        }
        byte[] expected = encoding(hash, k);
        if (expected == null) {
            return false;
        }
        byte[] block;
        try {
            block = RsaCipher.modExp(key, signature, signatureOffset, k);
        } catch (CryptoFailure e) {
            return false;
        } catch (RuntimeException e) {
            return false;
        }
        // Every byte is looked at, whatever the first difference.
        int difference = 0;
        for (int i = 0; i < k; i++) {
            difference |= block[i] ^ expected[i];
        }
        return difference == 0;
    }

    // The k-byte encoding of the hash, null when the key is too short for it.
    private byte[] encoding(byte[] hash, int k) {
        byte[] prefix = algorithm == RSA_MD5 ? MD5_PREFIX : SHA1_PREFIX;
        int t = prefix.length + hash.length;
        if (k < t + 3 + RsaCipher.MIN_PADDING) {
            return null;
        }
        byte[] em = new byte[k];
        em[1] = 1;
        for (int i = 2; i < k - t - 1; i++) {
            em[i] = (byte) 0xff;
        }
        System.arraycopy(prefix, 0, em, k - t, prefix.length);
        System.arraycopy(hash, 0, em, k - hash.length, hash.length);
        return em;
    }
}

package com.vylo.crypto;

// RSA with PKCS#1 v1.5 blocks (RFC 8017): one block per update. The padding
// is checked whole on the way back, never repaired.
public final class RsaCipher extends Cipher {
    // The fewest padding bytes a block may carry.
    static final int MIN_PADDING = 8;

    private static PseudoRandom random;
    private static final Object RANDOM_LOCK = new Object();

    private RsaKey key;
    private byte mode;

    RsaCipher() {
    }

    public void init(Key key, int mode) throws CryptoFailure {
        if (!(key instanceof RsaKey) || (key.getType() != Key.RSA_PUBLIC && key.getType() != Key.RSA_PRIVATE)
                || (mode != MODE_ENCRYPT && mode != MODE_DECRYPT)) {
            throw new CryptoFailure(CryptoFailure.ILLEGAL_VALUE);
        }
        synchronized (RANDOM_LOCK) {
            if (random == null) {
                random = PseudoRandom.getInstance(PseudoRandom.DIGEST_GENERATOR);
            }
        }
        this.key = (RsaKey) key;
        this.mode = (byte) mode;
    }

    public int update(byte[] input, int inputOffset, int length, byte[] output, int outputOffset)
            throws CryptoFailure {
        if (key == null) {
            throw new CryptoFailure(CryptoFailure.UNINITIALIZED_KEY);
        }
        if (mode == 0) {
            throw new CryptoFailure(CryptoFailure.INVALID_INITIALIZATION);
        }
        int k = key.blockLength();
        if (length < 0 || !fits(input, inputOffset, length) || !fits(output, outputOffset, k)) {
            throw new CryptoFailure(CryptoFailure.ILLEGAL_USE);
        }
        return mode == MODE_ENCRYPT ? encrypt(input, inputOffset, length, output, outputOffset, k)
                : decrypt(input, inputOffset, length, output, outputOffset, k);
    }

    public int doFinal(byte[] input, int inputOffset, int length, byte[] output, int outputOffset)
            throws CryptoFailure {
        int n = update(input, inputOffset, length, output, outputOffset);
        init(key, mode);
        return n;
    }

    // 00, block type, padding, 00, data: type 2 with random non-zero padding
    // under a public key, type 1 with 0xFF bytes under a private one.
    private int encrypt(byte[] input, int inputOffset, int length, byte[] output, int outputOffset, int k)
            throws CryptoFailure {
        if (length > k - 3 - MIN_PADDING) {
            throw new CryptoFailure(CryptoFailure.ILLEGAL_USE);
        }
        byte[] block = new byte[k];
        int padding = k - length - 3;
        if (key.getType() == Key.RSA_PUBLIC) {
            block[1] = 2;
            random.nextBytes(block, 2, padding);
            for (int n = 2; n < 2 + padding; n++) {
                if (block[n] == 0) {
                    block[n] = (byte) 0xff;
                }
            }
        } else {
            block[1] = 1;
            for (int n = 2; n < 2 + padding; n++) {
                block[n] = (byte) 0xff;
            }
        }
        System.arraycopy(input, inputOffset, block, k - length, length);
        byte[] result = modExp(key, block, 0, k);
        System.arraycopy(result, 0, output, outputOffset, k);
        return k;
    }

    // Accepts only 00 01 FF..FF 00 data under a public key and 00 02
    // (non-zero bytes) 00 data under a private one, with at least eight
    // padding bytes and some data.
    private int decrypt(byte[] input, int inputOffset, int length, byte[] output, int outputOffset, int k)
            throws CryptoFailure {
        if (length != k) {
            throw new CryptoFailure(CryptoFailure.ILLEGAL_USE);
        }
        byte[] block = modExp(key, input, inputOffset, k);
        boolean isPublic = key.getType() == Key.RSA_PUBLIC;
        boolean bad = block[0] != 0 || block[1] != (isPublic ? 1 : 2);
        int separator = 2;
        while (separator < k && block[separator] != 0) {
            if (isPublic && block[separator] != (byte) 0xff) {
                bad = true;
            }
            separator++;
        }
        if (bad || separator - 2 < MIN_PADDING || separator >= k - 1) {
            throw new CryptoFailure(CryptoFailure.ILLEGAL_ENCODING);
        }
        int n = k - separator - 1;
        System.arraycopy(block, separator + 1, output, outputOffset, n);
        return n;
    }

    // input[offset, offset + k) raised to the key's exponent, as k bytes with
    // leading zeros, k being the key's block length. A value not below the
    // modulus is no RSA block.
    static byte[] modExp(RsaKey key, byte[] input, int offset, int k) throws CryptoFailure {
        int stored = key.getSize() / 8;
        byte[] held = new byte[stored];
        byte[] exponent = new byte[stored];
        if (key.getModulus(held, 0) == 0) {
            throw new CryptoFailure(CryptoFailure.UNINITIALIZED_KEY);
        }
        byte[] modulus = new byte[k];
        System.arraycopy(held, stored - k, modulus, 0, k);
        int exponentLength = key.getExponent(exponent, 0);
        if (exponentLength == 0) {
            throw new CryptoFailure(CryptoFailure.UNINITIALIZED_KEY);
        }
        if (exponentLength < stored) {
            byte[] exact = new byte[exponentLength];
            System.arraycopy(exponent, 0, exact, 0, exponentLength);
            exponent = exact;
        }
        byte[] base = new byte[k];
        System.arraycopy(input, offset, base, 0, k);
        if (!below(base, modulus)) {
            throw new CryptoFailure(CryptoFailure.ILLEGAL_ENCODING);
        }
        byte[] result = new byte[k];
        int n = nativeModExp(base, exponent, modulus, result);
        if (n == -1) {
            throw new IllegalArgumentException();
        }
        if (n < 0) {
            throw new OutOfMemoryError();
        }
        if (n > k) {
            throw new CryptoFailure(CryptoFailure.ILLEGAL_VALUE);
        }
        if (n < k) {
            System.arraycopy(result, 0, result, k - n, n);
            for (int i = 0; i < k - n; i++) {
                result[i] = 0;
            }
        }
        return result;
    }

    // a < b for unsigned big-endian values of the same length.
    static boolean below(byte[] a, byte[] b) {
        for (int i = 0; i < a.length; i++) {
            int x = a[i] & 0xff;
            int y = b[i] & 0xff;
            if (x != y) {
                return x < y;
            }
        }
        return false;
    }

    private static native int nativeModExp(byte[] base, byte[] exponent, byte[] modulus, byte[] result);
}

package com.vylo.crypto;

// RC4: the key schedule here, the key stream in a native over S, i and j.
public final class Rc4Cipher extends Cipher {
    private byte mode;
    private SecretKey key;
    private final byte[] s = new byte[256];
    private final int[] i = new int[1];
    private final int[] j = new int[1];

    Rc4Cipher() {
    }

    public void init(Key key, int mode) throws CryptoFailure {
        if (!(key instanceof SecretKey) || key.getType() != Key.SECRET
                || (mode != MODE_ENCRYPT && mode != MODE_DECRYPT)) {
            throw new CryptoFailure(CryptoFailure.ILLEGAL_VALUE);
        }
        SecretKey secret = (SecretKey) key;
        if (!secret.isInitialized()) {
            throw new CryptoFailure(CryptoFailure.UNINITIALIZED_KEY);
        }
        byte[] k = new byte[(secret.getSize() + 7) / 8];
        // The schedule needs at least one key byte.
        if (k.length == 0) {
            throw new CryptoFailure(CryptoFailure.ILLEGAL_VALUE);
        }
        secret.getKey(k, 0);
        for (int n = 0; n < 256; n++) {
            s[n] = (byte) n;
        }
        int index = 0;
        for (int n = 0; n < 256; n++) {
            byte t = s[n];
            index = (index + t + k[n % k.length]) & 0xff;
            s[n] = s[index];
            s[index] = t;
        }
        for (int n = 0; n < k.length; n++) {
            k[n] = 0;
        }
        i[0] = 0;
        j[0] = 0;
        this.key = secret;
        this.mode = (byte) mode;
    }

    public int update(byte[] input, int inputOffset, int length, byte[] output, int outputOffset)
            throws CryptoFailure {
        if (length < 0 || !fits(input, inputOffset, length) || !fits(output, outputOffset, length)) {
            throw new CryptoFailure(CryptoFailure.ILLEGAL_USE);
        }
        if (mode == 0) {
            throw new CryptoFailure(CryptoFailure.INVALID_INITIALIZATION);
        }
        if (length == 0) {
            return 0;
        }
        nativeCrypt(s, i, j, input, inputOffset, length, output, outputOffset);
        return length;
    }

    // The next message starts the key stream afresh.
    public int doFinal(byte[] input, int inputOffset, int length, byte[] output, int outputOffset)
            throws CryptoFailure {
        int n = update(input, inputOffset, length, output, outputOffset);
        init(key, mode);
        return n;
    }

    private static native void nativeCrypt(byte[] s, int[] i, int[] j, byte[] input, int inputOffset, int length,
            byte[] output, int outputOffset);
}

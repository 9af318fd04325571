package com.vylo.crypto;

// A cipher: initialised with a key and a mode, then fed ranges of bytes.
public abstract class Cipher {
    public static final int RSA = 2;
    public static final int RC4 = 3;

    public static final int MODE_ENCRYPT = 1;
    public static final int MODE_DECRYPT = 2;

    public static Cipher getInstance(int algorithm) throws CryptoFailure {
        switch (algorithm) {
            case RSA:
                return new RsaCipher();
            case RC4:
                return new Rc4Cipher();
            default:
                throw new CryptoFailure(CryptoFailure.NO_SUCH_ALGORITHM);
        }
    }

    public abstract void init(Key key, int mode) throws CryptoFailure;

    // Returns the number of bytes written to output.
    public abstract int update(byte[] input, int inputOffset, int length, byte[] output, int outputOffset)
            throws CryptoFailure;

    public abstract int doFinal(byte[] input, int inputOffset, int length, byte[] output, int outputOffset)
            throws CryptoFailure;

    static boolean fits(byte[] array, int offset, int length) {
        return array != null && offset >= 0 && offset <= array.length - length;
    }
}

package com.vylo.crypto;

// A message digest whose running state lives in a few arrays that natives
// update in place; a copy of a running digest is a copy of those arrays.
public abstract class Digest {
    public static final int MD5 = 1;
    public static final int SHA1 = 2;
    public static final int MD2 = 3;

    public static Digest getInstance(int algorithm) throws CryptoFailure {
        switch (algorithm) {
            case MD5:
                return new Md5Digest();
            case SHA1:
                return new Sha1Digest();
            case MD2:
                return new Md2Digest();
            default:
                throw new CryptoFailure(CryptoFailure.NO_SUCH_ALGORITHM);
        }
    }

    public abstract int getDigestLength();

    // Adds the range as the last piece, writes the digest at outputOffset and
    // starts a new message; returns the digest length.
    public abstract int digest(byte[] input, int offset, int length, byte[] output, int outputOffset);

    public abstract void update(byte[] input, int offset, int length);

    // A digest of the same kind that goes on from this one's state.
    public abstract Digest clone();

    // Back to the initial state.
    public abstract void reset();

    // i < n compared without sign, so a negative i fails too.
    static boolean isIndex(int i, int n) {
        return (i ^ 0x80000000) < (n ^ 0x80000000);
    }

    // The natives check nothing: every range is checked here first.
    static void checkInput(byte[] input, int offset, int length) {
        int n = input.length;
        if (!isIndex(offset, n) || !isIndex(length - 1, n) || !isIndex(offset + length - 1, n)) {
            throw new ArrayIndexOutOfBoundsException();
        }
    }

    static void checkOutput(byte[] output, int outputOffset, int digestLength) {
        int n = output.length;
        if (!isIndex(outputOffset, n) || !isIndex(outputOffset + digestLength - 1, n)) {
            throw new ArrayIndexOutOfBoundsException();
        }
    }
}

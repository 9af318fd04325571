package com.vylo.crypto;

// SHA-1 (FIPS 180-1) over its state arrays.
public final class Sha1Digest extends BlockDigest {
    public Sha1Digest() {
        super(5, 20);
    }

    void initialState(int[] state) {
        state[0] = 0x67452301;
        state[1] = 0xefcdab89;
        state[2] = 0x98badcfe;
        state[3] = 0x10325476;
        state[4] = 0xc3d2e1f0;
    }

    BlockDigest fresh() {
        return new Sha1Digest();
    }

    void runUpdate(byte[] input, int offset, int length) {
        nativeUpdate(input, offset, length, state, count, bits, block);
    }

    void runDigest(byte[] input, int offset, int length, byte[] output, int outputOffset) {
        nativeDigest(input, offset, length, output, outputOffset, state, count, bits, block);
    }

    private static native void nativeUpdate(byte[] data, int offset, int length, int[] state, int[] count,
            int[] bits, int[] block);

    private static native void nativeDigest(byte[] data, int offset, int length, byte[] out, int outOffset,
            int[] state, int[] count, int[] bits, int[] block);
}

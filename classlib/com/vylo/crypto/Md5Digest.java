package com.vylo.crypto;

// MD5 (RFC 1321) over its state arrays.
public final class Md5Digest extends BlockDigest {
    public Md5Digest() {
        super(4, 16);
    }

    void initialState(int[] state) {
        state[0] = 0x67452301;
        state[1] = 0xefcdab89;
        state[2] = 0x98badcfe;
        state[3] = 0x10325476;
    }

    BlockDigest fresh() {
        return new Md5Digest();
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

package com.vylo.crypto;

// MD5 (RFC 1321) over its state arrays.
public final class Md5Digest extends Digest {
    private final int[] state = new int[4];
    private final int[] count = new int[1];  // bytes buffered in block
    private final int[] bits = new int[2];   // message length in bits, low word first
    private final int[] block = new int[16];
    private final byte digestLength = 16;

    public Md5Digest() {
        reset();
    }

    public int getDigestLength() {
        return digestLength;
    }

    public void reset() {
        state[0] = 0x67452301;
        state[1] = 0xefcdab89;
        state[2] = 0x98badcfe;
        state[3] = 0x10325476;
        count[0] = 0;
        bits[0] = 0;
        bits[1] = 0;
        for (int i = 0; i < block.length; i++) {
            block[i] = 0;
        }
    }

    public void update(byte[] input, int offset, int length) {
        if (length == 0) {
            return;
        }
        checkInput(input, offset, length);
        nativeUpdate(input, offset, length, state, count, bits, block);
    }

    public int digest(byte[] input, int offset, int length, byte[] output, int outputOffset) {
        checkOutput(output, outputOffset, digestLength);
        if (length != 0) {
            checkInput(input, offset, length);
        }
        nativeDigest(input, offset, length, output, outputOffset, state, count, bits, block);
        return digestLength;
    }

    public Digest clone() {
        Md5Digest copy = new Md5Digest();
        System.arraycopy(state, 0, copy.state, 0, state.length);
        copy.count[0] = count[0];
        System.arraycopy(bits, 0, copy.bits, 0, bits.length);
        System.arraycopy(block, 0, copy.block, 0, block.length);
        return copy;
    }

    private static native void nativeUpdate(byte[] data, int offset, int length, int[] state, int[] count,
            int[] bits, int[] block);

    private static native void nativeDigest(byte[] data, int offset, int length, byte[] out, int outOffset,
            int[] state, int[] count, int[] bits, int[] block);
}

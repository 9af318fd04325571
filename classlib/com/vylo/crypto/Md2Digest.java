package com.vylo.crypto;

// MD2 (RFC 1319) over its state arrays: the state and checksum bytes one per int.
public final class Md2Digest extends Digest {
    private final int[] count = new int[1];  // bytes buffered in block
    private final byte[] block = new byte[16];
    private final int[] checksum = new int[16];
    private final int[] state = new int[16];
    private final byte digestLength = 16;

    public Md2Digest() {
        reset();
    }

    public int getDigestLength() {
        return digestLength;
    }

    public void reset() {
        count[0] = 0;
        for (int i = 0; i < 16; i++) {
            block[i] = 0;
            checksum[i] = 0;
            state[i] = 0;
        }
    }

    public void update(byte[] input, int offset, int length) {
        if (length == 0) {
            return;
        }
        checkInput(input, offset, length);
        nativeUpdate(input, offset, length, state, count, checksum, block);
    }

    public int digest(byte[] input, int offset, int length, byte[] output, int outputOffset) {
        checkOutput(output, outputOffset, digestLength);
        if (length != 0) {
            checkInput(input, offset, length);
        }
        nativeDigest(input, offset, length, output, outputOffset, state, count, checksum, block);
        return digestLength;
    }

    public Digest clone() {
        Md2Digest copy = new Md2Digest();
        copy.count[0] = count[0];
        System.arraycopy(block, 0, copy.block, 0, 16);
        System.arraycopy(checksum, 0, copy.checksum, 0, 16);
        System.arraycopy(state, 0, copy.state, 0, 16);
        return copy;
    }

    private static native void nativeUpdate(byte[] data, int offset, int length, int[] state, int[] count,
            int[] checksum, byte[] block);

    private static native void nativeDigest(byte[] data, int offset, int length, byte[] out, int outOffset,
            int[] state, int[] count, int[] checksum, byte[] block);
}

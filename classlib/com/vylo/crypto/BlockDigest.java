package com.vylo.crypto;

// The digests that buffer 64-byte blocks (MD5, SHA-1): the running state,
// the bytes buffered in the block, the message length in bits and the block
// itself, all in arrays the natives update in place.
abstract class BlockDigest extends Digest {
    final int[] state;
    final int[] count = new int[1];  // bytes buffered in block
    final int[] bits = new int[2];   // message length in bits, low word first
    final int[] block = new int[16];
    private final int digestLength;

    BlockDigest(int stateWords, int digestLength) {
        state = new int[stateWords];
        this.digestLength = digestLength;
        reset();
    }

    // The algorithm's initial state words.
    abstract void initialState(int[] state);

    // A new digest of the same algorithm.
    abstract BlockDigest fresh();

    // The natives over this digest's arrays; ranges are checked before.
    abstract void runUpdate(byte[] input, int offset, int length);

    abstract void runDigest(byte[] input, int offset, int length, byte[] output, int outputOffset);

    public int getDigestLength() {
        return digestLength;
    }

    public void reset() {
        initialState(state);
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
        runUpdate(input, offset, length);
    }

    public int digest(byte[] input, int offset, int length, byte[] output, int outputOffset) {
        checkOutput(output, outputOffset, digestLength);
        if (length != 0) {
            checkInput(input, offset, length);
        }
        runDigest(input, offset, length, output, outputOffset);
        return digestLength;
    }

    public Digest clone() {
        BlockDigest copy = fresh();
        System.arraycopy(state, 0, copy.state, 0, state.length);
        copy.count[0] = count[0];
        System.arraycopy(bits, 0, copy.bits, 0, bits.length);
        System.arraycopy(block, 0, copy.block, 0, block.length);
        return copy;
    }
}

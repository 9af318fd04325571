package com.vylo.rms;

import java.io.IOException;

// A window of the data area read in large pieces, so a walk over thousands
// of block headers costs a few reads instead of one each. Walks forward
// (the scan at open, compaction) or backward (the chain) alike.
final class BlockWindow {
    static final int SIZE = 4096;

    final byte[] bytes = new byte[SIZE];
    private final RecordStoreFile file;
    private final int end;
    private int start = -1;
    private int length;

    // Reads stop at end, the store's data end.
    BlockWindow(RecordStoreFile file, int end) {
        this.file = file;
        this.end = end;
    }

    // The offset in bytes of data position at, with count bytes readable
    // there; backward loads the window to end at at + count.
    int at(int at, int count, boolean backward) throws IOException {
        if (at >= start && at + count <= start + length) {
            return at - start;
        }
        int from = backward ? Math.max(0, at + count - SIZE) : at;
        int n = Math.min(SIZE, end - from);
        if (n < count + (at - from)) {
            throw new IOException();
        }
        int got = file.read(from, bytes, 0, n);
        if (got < count + (at - from)) {
            throw new IOException();
        }
        start = from;
        length = got;
        return at - from;
    }
}

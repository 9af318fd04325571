package com.vylo.rms;

import java.io.IOException;

// What one change of a store (an add, a set, a delete) overwrote, so that a
// change failing by any Throwable, an I/O error or an OutOfMemoryError
// alike, leaves the store as it found it: the in-memory store header as it
// stood, and the images of the block headers the change wrote over. Data
// written into a free block or past the data end needs nothing back: no
// live block covers it. Nothing here allocates once the store is open.
final class StoreUndo {
    // A set writes at most six headers (a free-list link, a split's two,
    // the new block twice, the old block once).
    private static final int MAX = 8;

    private final int[] positions = new int[MAX];
    private final byte[] images = new byte[MAX * RecordHeader.SIZE];
    // -1 while no change is under way.
    private int count = -1;
    // The change wrote a header of the file (the store's or a block's).
    private boolean touched;

    private int nextId;
    private int numRecords;
    private int version;
    private int chainHead;
    private int freeHead;
    private int dataEnd;
    private long lastModified;

    void begin(RecordStoreImpl s) {
        nextId = s.nextId;
        numRecords = s.numRecords;
        version = s.version;
        chainHead = s.chainHead;
        freeHead = s.freeHead;
        dataEnd = s.dataEnd;
        lastModified = s.lastModified;
        count = 0;
        touched = false;
    }

    // The store header is about to be written.
    void touched() {
        if (count >= 0) {
            touched = true;
        }
    }

    void end() {
        count = -1;
    }

    // Called with a header's image as the file holds it, before the header
    // is written over. Headers past the data end the change found are new.
    void keep(int position, byte[] image) {
        if (slot(position)) {
            System.arraycopy(image, 0, images, count * RecordHeader.SIZE, RecordHeader.SIZE);
            count++;
        }
    }

    // The same, reading the image from the file.
    void keepFromFile(RecordStoreImpl s, int position) throws IOException {
        if (slot(position)) {
            if (s.file.read(position, images, count * RecordHeader.SIZE, RecordHeader.SIZE) != RecordHeader.SIZE) {
                throw new IOException();
            }
            count++;
        }
    }

    private boolean slot(int position) {
        if (count < 0 || position >= dataEnd) {
            return false;
        }
        if (count == MAX) {
            // more than any change writes: the change fails before writing it
            throw new IllegalStateException();
        }
        touched = true;
        positions[count] = position;
        return true;
    }

    // The store as the change found it: the headers written back, last
    // write first, then the store header. When the file refuses these
    // writes too, what it holds is what a kill leaves, and the check at the
    // next open settles it.
    void rollBack(RecordStoreImpl s) {
        int n = count;
        count = -1;
        s.nextId = nextId;
        s.numRecords = numRecords;
        s.version = version;
        s.chainHead = chainHead;
        s.freeHead = freeHead;
        s.dataEnd = dataEnd;
        s.lastModified = lastModified;
        if (!touched) {
            return;
        }
        try {
            for (int i = n - 1; i >= 0; i--) {
                s.file.write(positions[i], images, i * RecordHeader.SIZE, RecordHeader.SIZE);
            }
            s.file.write(0, s.fillStoreHeader(lastModified));
            s.file.sync();
        } catch (IOException e) {
            // left to the check at the next open
        }
    }
}

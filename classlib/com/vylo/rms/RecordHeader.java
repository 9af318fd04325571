package com.vylo.rms;

import java.io.IOException;

// The in-memory image of one block's 16-byte header: id (-1 free, below -1
// a copy not yet committed by a set), the previous block's position, the
// block size, and the data length (in a free block the next free block).
public final class RecordHeader {
    static final int SIZE = 16;

    int position;
    int id;
    int previous;
    int blockSize;
    int dataLength;
    private final byte[] buffer = new byte[SIZE];
    // buffer holds the header the file has at this position: it was read or
    // written there (-1: neither).
    private int loadedAt = -1;
    private final RecordStoreImpl store;

    RecordHeader(RecordStoreImpl store) {
        this.store = store;
    }

    void read(int at) throws IOException {
        loadedAt = -1;
        if (store.file.read(at, buffer, 0, SIZE) != SIZE) {
            throw new IOException();
        }
        position = at;
        loadedAt = at;
        id = Bytes.getInt(buffer, 0);
        previous = Bytes.getInt(buffer, 4);
        blockSize = Bytes.getInt(buffer, 8);
        dataLength = Bytes.getInt(buffer, 12);
    }

    // What the file held here goes to the store's undo first; it is read
    // again unless this object read or wrote it last.
    void write() throws IOException {
        if (loadedAt == position) {
            store.undo.keep(position, buffer);
        } else {
            store.undo.keepFromFile(store, position);
        }
        fill(buffer);
        store.file.write(position, buffer, 0, SIZE);
        loadedAt = position;
    }

    void fill(byte[] b) {
        Bytes.putInt(b, 0, id);
        Bytes.putInt(b, 4, previous);
        Bytes.putInt(b, 8, blockSize);
        Bytes.putInt(b, 12, dataLength);
    }

    void readData(byte[] data, int offset) throws IOException {
        if (store.file.read(position + SIZE, data, offset, dataLength) != dataLength) {
            throw new IOException();
        }
    }

    void writeData(byte[] data, int offset) throws IOException {
        store.file.write(position + SIZE, data, offset, dataLength);
    }
}

package com.vylo.rms;

import java.io.IOException;

import com.vylo.io.NativeFile;

// Packs a store at its last close: the live blocks are written in file
// order to a copy beside the store, with fresh back links and an empty free
// list; the copy is synced and renamed over the store. The rename is the
// commit, so a kill at any point leaves the old store or the packed one.
// Packing only gives space back: when the copy cannot be made (no room
// under the storage quota, or the device refuses it) the copy goes and the
// store stays as it was, whole, with its free blocks.
final class StoreCompactor {
    private final RecordStoreImpl s;
    private final byte[] out = new byte[BlockWindow.SIZE];
    private static final byte[] PADDING = new byte[16];
    private int outLength;
    private NativeFile copy;
    // Set when the store itself could not be read: that is reported.
    private boolean storeUnreadable;

    StoreCompactor(RecordStoreImpl s) {
        this.s = s;
    }

    // True when the store was packed, false when it stays as it was
    // because the copy could not be made; IOException when the store
    // could not be read.
    boolean run() throws IOException {
        RecordStoreFile file = s.file;
        String temp = file.temporaryPath();
        try {
            if (NativeFile.exists(temp)) {
                NativeFile.delete(temp);
            }
            copy = NativeFile.open(temp, 3);
        } catch (IOException e) {
            return false;
        }
        try {
            byte[] fileHeader = new byte[RecordStoreFile.HEADER_SIZE];
            storeUnreadable = true;
            if (file.readFileHeader(fileHeader) != fileHeader.length) {
                throw new IOException();
            }
            storeUnreadable = false;
            emit(fileHeader, 0, fileHeader.length);
            emit(new byte[RecordStoreImpl.STORE_HEADER], 0, RecordStoreImpl.STORE_HEADER);
            int d = s.dataStart;
            int last = 0;
            BlockWindow w = new BlockWindow(file, s.dataEnd);
            byte[] header = new byte[RecordHeader.SIZE];
            for (int at = s.dataStart; at < s.dataEnd;) {
                int o = read(w, at, RecordHeader.SIZE);
                int id = Bytes.getInt(w.bytes, o);
                int size = Bytes.getInt(w.bytes, o + 8);
                int length = Bytes.getInt(w.bytes, o + 12);
                if (id > 0) {
                    // Slack a reused block carried goes too.
                    int packed = RecordStoreImpl.blockSize(length);
                    Bytes.putInt(header, 0, id);
                    Bytes.putInt(header, 4, last);
                    Bytes.putInt(header, 8, packed);
                    Bytes.putInt(header, 12, length);
                    emit(header, 0, RecordHeader.SIZE);
                    copyData(w, at + RecordHeader.SIZE, length);
                    emit(PADDING, 0, packed - RecordHeader.SIZE - length);
                    last = d;
                    d += packed;
                }
                at += size;
            }
            flushOut();
            s.chainHead = last;
            s.dataEnd = d;
            s.freeHead = 0;
            s.lostSpace = false;
            copy.setPosition(RecordStoreFile.HEADER_SIZE);
            copy.write(s.fillStoreHeader(), 0, RecordStoreImpl.STORE_HEADER);
            int reserved = file.reserved;
            if (reserved > copy.cachedLength()) {
                copy.setPosition(reserved - 1);
                copy.write(new byte[1], 0, 1);
            }
            copy.flush();
            copy.closeNative();
            file.close();
            NativeFile.renameReplacing(temp, file.path);
            return true;
        } catch (IOException e) {
            try {
                copy.closeNative();
                NativeFile.delete(temp);
            } catch (IOException ignored) {
                // the store itself is untouched; the next open drops the copy
            }
            if (storeUnreadable) {
                throw e;
            }
            return false;
        }
    }

    private int read(BlockWindow w, int at, int count) throws IOException {
        storeUnreadable = true;
        int o = w.at(at, count, false);
        storeUnreadable = false;
        return o;
    }

    private void copyData(BlockWindow w, int from, int count) throws IOException {
        while (count > 0) {
            int n = Math.min(count, BlockWindow.SIZE);
            int o = read(w, from, n);
            emit(w.bytes, o, n);
            from += n;
            count -= n;
        }
    }

    private void emit(byte[] b, int offset, int count) throws IOException {
        while (count > 0) {
            if (outLength == out.length) {
                flushOut();
            }
            int n = Math.min(count, out.length - outLength);
            System.arraycopy(b, offset, out, outLength, n);
            outLength += n;
            offset += n;
            count -= n;
        }
    }

    private void flushOut() throws IOException {
        copy.write(out, 0, outLength);
        outLength = 0;
    }
}

package com.vylo.rms;

import java.io.IOException;

import javax.microedition.rms.RecordStoreException;

// The walk over every block at open. It refuses a damaged store (sizes or
// links outside the data area, a free list that loops or names a live
// block, two blocks with one id) before writing anything, then settles
// what a kill left half done: back links a split did not finish, a set's
// pending copy (made live when its old block is gone, else dropped), and
// the counts in the store header. It also fills the id index.
final class StoreCheck {
    private final RecordStoreImpl s;
    // Free blocks in file order, with their list links.
    private int[] freePositions = new int[16];
    private int[] freeLinks = new int[16];
    private int freeCount;
    private int[] pending = new int[4];
    private int pendingCount;
    private int[] relinked = new int[4];
    private int[] relinkedTo = new int[4];
    private int relinkCount;

    StoreCheck(RecordStoreImpl s) {
        this.s = s;
    }

    private static RecordStoreException damaged() {
        return new RecordStoreException();
    }

    void run() throws IOException, RecordStoreException {
        int fileData = s.file.length() - RecordStoreFile.HEADER_SIZE;
        int end = s.dataEnd;
        if (s.dataStart != RecordStoreImpl.DATA_START || end < s.dataStart || end > fileData
                || ((end - s.dataStart) & 15) != 0 || s.nextId < 1 || s.mode < 0 || s.mode > 2
                || s.numRecords < 0) {
            throw damaged();
        }
        if (s.chainHead == 0 ? end != s.dataStart : s.chainHead < s.dataStart || s.chainHead >= end) {
            throw damaged();
        }
        if (s.freeHead != 0 && (s.freeHead < s.dataStart || s.freeHead >= end)) {
            throw damaged();
        }
        int live = 0;
        int maxId = 0;
        int last = 0;
        BlockWindow w = new BlockWindow(s.file, end);
        for (int at = s.dataStart; at < end;) {
            int o = w.at(at, RecordHeader.SIZE, false);
            byte[] b = w.bytes;
            int id = Bytes.getInt(b, o);
            int previous = Bytes.getInt(b, o + 4);
            int size = Bytes.getInt(b, o + 8);
            int length = Bytes.getInt(b, o + 12);
            if (size < RecordHeader.SIZE || (size & 15) != 0 || size > end - at || id == 0
                    || (id > 0 && (length < 0 || length > size - RecordHeader.SIZE))) {
                throw damaged();
            }
            if (previous != last) {
                relinked = grow(relinked, relinkCount);
                relinkedTo = grow(relinkedTo, relinkCount);
                relinked[relinkCount] = at;
                relinkedTo[relinkCount++] = last;
            }
            if (id > 0) {
                if (s.index.get(id) != 0) {
                    throw damaged();
                }
                s.index.put(id, at);
                live++;
                maxId = Math.max(maxId, id);
            } else if (id == -1) {
                freePositions = grow(freePositions, freeCount);
                freeLinks = grow(freeLinks, freeCount);
                freePositions[freeCount] = at;
                freeLinks[freeCount++] = length;
            } else {
                pending = grow(pending, pendingCount);
                pending[pendingCount++] = at;
            }
            last = at;
            at += size;
        }
        if (last != s.chainHead) {
            throw damaged();
        }
        int listed = 0;
        for (int at = s.freeHead; at != 0; listed++) {
            int i = indexOfFree(at);
            if (i < 0 || listed >= freeCount) {
                throw damaged();
            }
            at = freeLinks[i];
        }
        settle(listed, live, maxId);
    }

    // Only crash remnants are written here; the store passed every check.
    private void settle(int listed, int live, int maxId) throws IOException {
        boolean changed = false;
        RecordHeader h = new RecordHeader(s);
        for (int i = 0; i < relinkCount; i++) {
            h.read(relinked[i]);
            h.previous = relinkedTo[i];
            h.write();
            changed = true;
        }
        int dropped = 0;
        for (int i = 0; i < pendingCount; i++) {
            h.read(pending[i]);
            int id = RecordStoreImpl.pendingId(h.id);
            if (s.index.get(id) != 0) {
                h.id = -1;
                dropped++;
            } else {
                h.id = id;
                s.index.put(id, h.position);
                live++;
                maxId = Math.max(maxId, id);
            }
            h.write();
            changed = true;
        }
        s.lostSpace = listed < freeCount || dropped > 0;
        if (live != s.numRecords || maxId >= s.nextId) {
            s.numRecords = live;
            s.nextId = Math.max(s.nextId, maxId + 1);
            changed = true;
        }
        if (changed) {
            s.writeStoreHeader();
            s.file.sync();
        }
    }

    private int indexOfFree(int at) {
        int lo = 0;
        int hi = freeCount - 1;
        while (lo <= hi) {
            int mid = (lo + hi) >>> 1;
            int p = freePositions[mid];
            if (p == at) {
                return mid;
            }
            if (p < at) {
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        return -1;
    }

    private static int[] grow(int[] a, int used) {
        if (used < a.length) {
            return a;
        }
        int[] bigger = new int[a.length * 2];
        System.arraycopy(a, 0, bigger, 0, used);
        return bigger;
    }
}

package com.vylo.rms;

import java.io.IOException;

import javax.microedition.rms.InvalidRecordIDException;
import javax.microedition.rms.RecordStoreException;
import javax.microedition.rms.RecordStoreFullException;
import javax.microedition.rms.RecordStoreNotFoundException;

// The records of one store as blocks in its file's data area, behind a
// 40-byte store header (counts, mode, version, next id, chain head, free-list
// head, last change, data start and end). Blocks are 16-byte headers plus
// data, 16-byte aligned; each names the block before it, so the chain runs
// from the last block to the first. Freed blocks go on a singly linked free
// list and are reused first fit; compaction at the last close packs them.
//
// Crash safety: the store header is the commit of every change and is
// written last, each change's other writes ordered so that a kill between
// any two leaves the old record or the new one whole. A block leaves the
// free list on disk before it is reused (so it is at worst lost space, never
// on the list and live at once); a set writes a new block under a pending id
// (-2 - id) and marks it live only after the old one is freed. The walk at
// open (StoreCheck) settles what a kill left half done. A change that fails
// in the running store, by an I/O error or an OutOfMemoryError, is undone
// at once (StoreUndo).
public final class RecordStoreImpl {
    static final int STORE_HEADER = 40;
    static final int DATA_START = 40;
    // A free block is split when at least this much is left over.
    static final int SPLIT_MIN = 32;
    // A new block up to this size is written in one piece; a larger one
    // straight from the caller's array, never copied whole (the copy of a
    // large record would take a second share of the heap).
    static final int COPY_MAX = 4096;

    String name;
    String storePrefix;
    int openCount;
    RecordStoreFile file;
    RecordCache cache;
    int nextId;
    int version;
    int mode;
    int numRecords;
    long lastModified;
    int chainHead;
    int savedChainHead;
    int freeHead;
    int dataStart;
    int dataEnd;
    int savedDataEnd;
    final byte[] headerBuffer = new byte[STORE_HEADER];
    // Where each live record lies, so a cache miss reads one header.
    IdIndex index;
    // Free blocks off the list (left by a kill), for compaction to drop.
    boolean lostSpace;
    final StoreUndo undo = new StoreUndo();

    public static int blockSize(int length) {
        return (length + RecordHeader.SIZE + 15) & ~15;
    }

    static int pendingId(int id) {
        return -2 - id;
    }

    // ---------------------------------------------------------------- open and close

    public void open(String callerPrefix, String storePrefix, String name, boolean create, int mode)
            throws RecordStoreException {
        this.name = name;
        this.storePrefix = storePrefix;
        nextId = 1;
        dataStart = DATA_START;
        dataEnd = DATA_START;
        cache = new RecordCache();
        index = new IdIndex();
        file = new RecordStoreFile();
        try {
            file.open(storePrefix, name, create);
            if (!file.exists && !create) {
                file.close();
                throw new RecordStoreNotFoundException();
            }
            // A file whose store header was never written is a creation cut short.
            if (!file.exists || file.length() == RecordStoreFile.HEADER_SIZE) {
                this.mode = mode;
                writeStoreHeader();
                file.sync();
            } else {
                readStoreHeader();
            }
            openCount = 1;
            if (this.mode == 0 && !storePrefix.equals(callerPrefix)) {
                file.close();
                throw new SecurityException();
            }
            new StoreCheck(this).run();
        } catch (IOException e) {
            file.close();
            throw new RecordStoreException();
        } catch (RecordStoreException e) {
            file.close();
            throw e;
        }
    }

    private void readStoreHeader() throws IOException, RecordStoreException {
        byte[] b = headerBuffer;
        if (file.read(0, b) != STORE_HEADER) {
            throw new RecordStoreException();
        }
        numRecords = Bytes.getInt(b, 0);
        mode = Bytes.getInt(b, 4);
        version = Bytes.getInt(b, 8);
        nextId = Bytes.getInt(b, 12);
        chainHead = Bytes.getInt(b, 16);
        freeHead = Bytes.getInt(b, 20);
        lastModified = Bytes.getLong(b, 24);
        dataStart = Bytes.getInt(b, 32);
        dataEnd = Bytes.getInt(b, 36);
    }

    void writeStoreHeader() throws IOException {
        undo.touched();
        file.write(0, fillStoreHeader());
    }

    byte[] fillStoreHeader() {
        return fillStoreHeader(System.currentTimeMillis());
    }

    byte[] fillStoreHeader(long stamp) {
        lastModified = stamp;
        byte[] b = headerBuffer;
        Bytes.putInt(b, 0, numRecords);
        Bytes.putInt(b, 4, mode);
        Bytes.putInt(b, 8, version);
        Bytes.putInt(b, 12, nextId);
        Bytes.putInt(b, 16, chainHead);
        Bytes.putInt(b, 20, freeHead);
        Bytes.putLong(b, 24, lastModified);
        Bytes.putInt(b, 32, dataStart);
        Bytes.putInt(b, 36, dataEnd);
        return b;
    }

    // The store header written and everything before it synced: the change
    // is done once this returns.
    private void commit() throws IOException {
        writeStoreHeader();
        file.sync();
    }

    public void close() throws RecordStoreException {
        if (--openCount > 0) {
            return;
        }
        boolean failed = false;
        try {
            if (freeHead != 0 || lostSpace) {
                // Without room for the packed copy the store closes as it is.
                new StoreCompactor(this).run();
            } else if (file.length() > dataEnd + RecordStoreFile.HEADER_SIZE) {
                // Deleted last blocks left the file longer than its data.
                file.setLength(dataEnd);
            }
        } catch (IOException e) {
            failed = true;
        }
        file.close();
        file = null;
        cache = null;
        index = null;
        if (failed) {
            throw new RecordStoreException();
        }
    }

    // ---------------------------------------------------------------- blocks

    RecordHeader findRecord(int id, boolean cacheIt) throws IOException, RecordStoreException {
        RecordHeader h = cache.get(id);
        if (h != null) {
            return h;
        }
        int at = id > 0 ? index.get(id) : 0;
        if (at == 0) {
            throw new InvalidRecordIDException();
        }
        h = new RecordHeader(this);
        h.read(at);
        checkBlock(h);
        if (h.id != id) {
            throw new RecordStoreException();
        }
        if (cacheIt) {
            cache.put(h);
        }
        return h;
    }

    // A header that does not fit the data area is damage, not a record.
    void checkBlock(RecordHeader h) throws RecordStoreException {
        if (h.blockSize < RecordHeader.SIZE || (h.blockSize & 15) != 0 || h.position + h.blockSize > dataEnd
                || (h.id > 0 && h.dataLength > h.blockSize - RecordHeader.SIZE) || h.previous < 0
                || h.previous >= h.position) {
            throw new RecordStoreException();
        }
    }

    // A block for length bytes, not yet written: the caller writes its data,
    // then its header. A block taken from the free list is off the list on
    // disk before it is returned.
    private RecordHeader allocate(int id, int length) throws IOException, RecordStoreException {
        int size = blockSize(length);
        RecordHeader h = new RecordHeader(this);
        RecordHeader before = null;
        int steps = dataEnd / RecordHeader.SIZE;
        for (int at = freeHead; at != 0;) {
            if (--steps < 0 || at < dataStart || at >= dataEnd) {
                throw new RecordStoreException();
            }
            h.read(at);
            checkBlock(h);
            if (h.id != -1) {
                throw new RecordStoreException();
            }
            if (h.blockSize >= size) {
                unlinkFree(h, before);
                h.id = id;
                if (h.blockSize - size >= SPLIT_MIN) {
                    splitBlock(h, size);
                }
                h.dataLength = length;
                return h;
            }
            at = h.dataLength;
            RecordHeader spare = before == null ? new RecordHeader(this) : before;
            before = h;
            h = spare;
        }
        h.position = dataEnd;
        h.id = id;
        h.previous = chainHead;
        h.blockSize = size;
        h.dataLength = length;
        chainHead = h.position;
        dataEnd += size;
        return h;
    }

    private void unlinkFree(RecordHeader h, RecordHeader before) throws IOException {
        if (before == null) {
            freeHead = h.dataLength;
            writeStoreHeader();
        } else {
            before.dataLength = h.dataLength;
            before.write();
        }
    }

    private void splitBlock(RecordHeader h, int size) throws IOException, RecordStoreException {
        int rest = h.blockSize - size;
        int oldEnd = h.position + h.blockSize;
        h.blockSize = size;
        if (h.position == chainHead) {
            dataEnd = h.position + size;
            return;
        }
        RecordHeader r = new RecordHeader(this);
        r.position = h.position + size;
        r.id = -1;
        r.previous = h.position;
        r.blockSize = rest;
        r.dataLength = freeHead;
        r.write();
        freeHead = r.position;
        RecordHeader next = new RecordHeader(this);
        next.read(oldEnd);
        next.previous = r.position;
        next.write();
        cache.remove(next.id);
    }

    // A freed block is marked free on disk at once; the last block of the
    // file is cut off the data instead of going on the list.
    private void freeBlock(RecordHeader h) throws IOException {
        int id = h.id;
        if (id > 0) {
            cache.remove(id);
            index.remove(id);
        }
        h.id = -1;
        if (h.position == chainHead) {
            h.write();
            chainHead = h.previous;
            dataEnd = h.position;
        } else {
            h.dataLength = freeHead;
            h.write();
            freeHead = h.position;
        }
    }

    // A reused block gets its data before its header, so it turns live only
    // whole. An appended block lies past the committed data end; its last
    // write reaches the block's end, padding included, so the file covers
    // the data end before the store header names it.
    private void writeBlock(RecordHeader h, byte[] data, int offset) throws IOException {
        if (h.position < savedDataEnd) {
            if (data != null) {
                h.writeData(data, offset);
            }
            h.write();
            return;
        }
        if (h.blockSize > COPY_MAX && data != null && h.dataLength > 0) {
            h.write();
            h.writeData(data, offset);
            int used = RecordHeader.SIZE + h.dataLength;
            if (used < h.blockSize) {
                file.write(h.position + used, new byte[h.blockSize - used]);
            }
            return;
        }
        byte[] block = new byte[h.blockSize];
        h.fill(block);
        if (data != null && h.dataLength > 0) {
            System.arraycopy(data, offset, block, RecordHeader.SIZE, h.dataLength);
        }
        file.write(h.position, block);
    }

    // ---------------------------------------------------------------- records

    // Every change runs between undo.begin and undo.end; whatever it throws
    // on the way (a refused write, an OutOfMemoryError), the finally clause
    // puts the store back, in memory and in the file, and the throwable
    // goes on to the caller. The id index has room for the change's id
    // before anything is written, so no growth can fail half way.

    public int addRecord(byte[] data, int offset, int numBytes) throws RecordStoreException {
        index.makeRoom();
        int id = nextId;
        savedChainHead = chainHead;
        savedDataEnd = dataEnd;
        undo.begin(this);
        boolean done = false;
        try {
            RecordHeader h;
            try {
                h = allocate(id, numBytes);
                writeBlock(h, data, offset);
            } catch (IOException e) {
                throw new RecordStoreFullException();
            }
            cache.put(h);
            index.put(id, h.position);
            nextId++;
            numRecords++;
            version++;
            try {
                commit();
            } catch (IOException e) {
                throw new RecordStoreException();
            }
            done = true;
            return id;
        } finally {
            if (done) {
                undo.end();
            } else {
                cache.remove(id);
                index.remove(id);
                undo.rollBack(this);
            }
        }
    }

    public void deleteRecord(int id) throws RecordStoreException {
        int at = 0;
        undo.begin(this);
        boolean done = false;
        try {
            RecordHeader h = findRecord(id, false);
            at = h.position;
            freeBlock(h);
            numRecords--;
            version++;
            commit();
            done = true;
        } catch (IOException e) {
            throw new RecordStoreException();
        } finally {
            if (done) {
                undo.end();
            } else {
                cache.remove(id);
                if (at != 0) {
                    index.put(id, at);
                }
                undo.rollBack(this);
            }
        }
    }

    // The new data goes to a block of its own; the old block is freed only
    // once the new one is whole, so a kill leaves one of the two.
    public void setRecord(int id, byte[] data, int offset, int numBytes) throws RecordStoreException {
        int oldAt = 0;
        undo.begin(this);
        boolean done = false;
        try {
            findRecord(id, false);
            oldAt = index.get(id);
            savedChainHead = chainHead;
            savedDataEnd = dataEnd;
            RecordHeader h;
            try {
                h = allocate(pendingId(id), numBytes);
                writeBlock(h, data, offset);
            } catch (IOException e) {
                throw new RecordStoreFullException();
            }
            writeStoreHeader();
            // A split may have changed the old block's previous link.
            RecordHeader old = new RecordHeader(this);
            old.read(oldAt);
            freeBlock(old);
            h.id = id;
            h.write();
            cache.put(h);
            index.put(id, h.position);
            version++;
            commit();
            done = true;
        } catch (IOException e) {
            throw new RecordStoreException();
        } finally {
            if (done) {
                undo.end();
            } else {
                cache.remove(id);
                if (oldAt != 0) {
                    index.put(id, oldAt);
                }
                undo.rollBack(this);
            }
        }
    }

    public int getRecordSize(int id) throws RecordStoreException {
        try {
            return findRecord(id, true).dataLength;
        } catch (IOException e) {
            throw new RecordStoreException();
        }
    }

    public int getRecord(int id, byte[] buffer, int offset) throws RecordStoreException {
        try {
            RecordHeader h = findRecord(id, true);
            // Checked here so the exception says nothing of the file.
            if (offset < 0 || offset > buffer.length || h.dataLength > buffer.length - offset) {
                throw new ArrayIndexOutOfBoundsException();
            }
            h.readData(buffer, offset);
            return h.dataLength;
        } catch (IOException e) {
            throw new RecordStoreException();
        }
    }

    public byte[] getRecord(int id) throws RecordStoreException {
        try {
            RecordHeader h = findRecord(id, true);
            if (h.dataLength == 0) {
                return null;
            }
            byte[] data = new byte[h.dataLength];
            h.readData(data, 0);
            return data;
        } catch (IOException e) {
            throw new RecordStoreException();
        }
    }

    // The live ids in chain order, the last block of the file first.
    public int[] getRecordIDs() {
        if (file == null) {
            return null;
        }
        int[] ids = new int[numRecords];
        int n = 0;
        try {
            BlockWindow w = new BlockWindow(file, dataEnd);
            int last = dataEnd;
            for (int at = chainHead; at != 0;) {
                if (at < dataStart || at >= last) {
                    return null;
                }
                int o = w.at(at, RecordHeader.SIZE, true);
                int id = Bytes.getInt(w.bytes, o);
                if (id > 0) {
                    if (n == ids.length) {
                        return null;
                    }
                    ids[n++] = id;
                }
                last = at;
                at = Bytes.getInt(w.bytes, o + 4);
            }
        } catch (IOException e) {
            return null;
        }
        return n == ids.length ? ids : null;
    }

    public int sizeAvailable() {
        int n = file.sizeAvailable() - dataEnd;
        return n < 32 ? 0 : n;
    }

    public void setMode(int mode) throws RecordStoreException {
        this.mode = mode;
        try {
            commit();
        } catch (IOException e) {
            throw new RecordStoreException();
        }
    }

    public int getNextId() {
        return nextId;
    }

    public int getVersion() {
        return version;
    }

    public int getNumRecords() {
        return numRecords;
    }

    public long getLastModified() {
        return lastModified;
    }

    public int getDataEnd() {
        return dataEnd;
    }

    public int getMode() {
        return mode;
    }

    public int getOpenCount() {
        return openCount;
    }

    public void opened() {
        openCount++;
    }

    public boolean equals(Object o) {
        if (!(o instanceof RecordStoreImpl)) {
            return false;
        }
        RecordStoreImpl other = (RecordStoreImpl) o;
        return name.equals(other.name) && storePrefix.equals(other.storePrefix);
    }

    public int hashCode() {
        return name.hashCode() ^ storePrefix.hashCode();
    }
}

package com.vylo.rms;

import java.io.IOException;
import java.util.Enumeration;
import java.util.Hashtable;
import java.util.Vector;

import javax.microedition.rms.RecordStoreException;
import javax.microedition.rms.RecordStoreFullException;
import javax.microedition.rms.RecordStoreNotFoundException;

import com.vylo.ams.AmsStorage;
import com.vylo.io.NativeFile;

// One record store's file, P + "_d" + N + ".db" for a suite's storage
// prefix P. A 72-byte header ("RMS0", the reserved size, the store's name in
// UTF-16BE) comes first; data position p is file offset p + 72. The name
// lives inside the file, so a name cache shared by all suites saves reading
// every header of a suite to open a store.
public final class RecordStoreFile {
    static final int HEADER_SIZE = 72;
    static final int MAGIC = 0x524D5330;
    static final int MAX_NAME = 32;
    // Needed free before a new file is made.
    static final int MIN_FREE = 256;
    // Compaction writes the store beside it under this ending, then renames.
    static final String TEMP_ENDING = ".new";

    // Test hook: when 0 or more, the write after that many more fails, as
    // a full or failing device would make it, or, with failAsOutOfMemory,
    // as a heap run out on the way would.
    public static int writesBeforeFailure = -1;
    public static boolean failAsOutOfMemory;

    // P + "_d" + store name -> {path, store name}.
    private static final Hashtable names = new Hashtable(4);

    String name;
    String path;
    NativeFile file;
    boolean exists;
    String prefix;
    int reserved;

    // ---------------------------------------------------------------- finding a store

    public void open(String prefix, String name, boolean create) throws IOException, RecordStoreException {
        this.prefix = prefix;
        exists = true;
        String key = prefix + "_d" + name;
        String[] cached = (String[]) names.get(key);
        if (cached != null) {
            path = cached[0];
            // A file removed behind the cache's back must not be made again empty.
            if (NativeFile.exists(path) && name.equals(readHeader())) {
                dropTemporary();
                return;
            }
            close();
            names.remove(key);
        }
        Vector files = storeFiles(prefix);
        String unnamed = null;
        for (int i = files.size() - 1; i >= 0; i--) {
            String candidate = (String) files.elementAt(i);
            if (isCachedPath(candidate)) {
                continue;
            }
            path = candidate;
            String found = readHeader();
            if (name.equals(found)) {
                dropTemporary();
                return;
            }
            if (found == null) {
                unnamed = candidate;
            }
            close();
        }
        exists = false;
        if (!create) {
            return;
        }
        if (unnamed != null) {
            path = unnamed;
        } else {
            if (AmsStorage.freeSpace() < MIN_FREE) {
                throw new RecordStoreFullException();
            }
            for (int n = files.size();; n++) {
                path = prefix + "_d" + n + ".db";
                if (!NativeFile.exists(path)) {
                    break;
                }
            }
            this.name = null;
            reserved = 0;
        }
        dropTemporary();
        writeHeader(name, 0);
        names.put(key, new String[] {path, name});
    }

    // The store files of a suite in listing order; other files under the
    // prefix (a compaction's leftover) are not stores.
    static Vector storeFiles(String prefix) throws IOException {
        Vector all = AmsStorage.list(prefix + "_d");
        Vector files = new Vector(all.size());
        for (int i = 0; i < all.size(); i++) {
            String p = (String) all.elementAt(i);
            if (p.endsWith(".db")) {
                files.addElement(p);
            }
        }
        return files;
    }

    private static boolean isCachedPath(String p) {
        for (Enumeration e = names.elements(); e.hasMoreElements();) {
            if (((String[]) e.nextElement())[0].equals(p)) {
                return true;
            }
        }
        return false;
    }

    // A compaction killed before its rename leaves its copy; the store
    // itself is whole, so the copy goes.
    private void dropTemporary() throws IOException {
        String temp = path + TEMP_ENDING;
        if (NativeFile.exists(temp)) {
            NativeFile.delete(temp);
        }
    }

    public String getPath() {
        return path;
    }

    String temporaryPath() {
        return path + TEMP_ENDING;
    }

    // ---------------------------------------------------------------- the header

    public String readHeader() throws IOException {
        if (file == null) {
            file = NativeFile.open(path, 3);
        }
        byte[] b = new byte[HEADER_SIZE];
        if (readAt(0, b, 0, HEADER_SIZE) != HEADER_SIZE || Bytes.getInt(b, 0) != MAGIC) {
            throw new IOException("bad signature");
        }
        reserved = Bytes.getInt(b, 4);
        name = nameOf(b);
        if (name != null) {
            names.put(prefix + "_d" + name, new String[] {path, name});
        }
        return name;
    }

    private static String nameOf(byte[] b) {
        StringBuffer s = new StringBuffer(MAX_NAME);
        for (int at = 8; at < HEADER_SIZE; at += 2) {
            char c = (char) (((b[at] & 0xFF) << 8) | (b[at + 1] & 0xFF));
            if (c == 0) {
                break;
            }
            s.append(c);
        }
        return s.length() == 0 ? null : s.toString();
    }

    // A null name keeps the stored one; a reserved size above 0 makes the
    // file at least that long.
    public void writeHeader(String newName, int reservedSize) throws IOException {
        boolean existed = NativeFile.exists(path);
        try {
            if (file == null) {
                file = NativeFile.open(path, 3);
            }
            byte[] b = new byte[HEADER_SIZE + 2];
            if (existed) {
                if (readAt(0, b, 0, HEADER_SIZE) != HEADER_SIZE || Bytes.getInt(b, 0) != MAGIC) {
                    throw new IOException("bad signature");
                }
                reserved = Bytes.getInt(b, 4);
                name = nameOf(b);
                if (newName == null) {
                    newName = name;
                }
            } else {
                Bytes.putInt(b, 0, MAGIC);
                name = null;
                reserved = 0;
            }
            if (reservedSize != reserved) {
                Bytes.putInt(b, 4, reservedSize);
                if (reservedSize > 0 && file.cachedLength() < reservedSize) {
                    file.setPosition(reservedSize - 1);
                    file.write(new byte[1], 0, 1);
                }
            }
            String wanted = newName == null ? "" : newName;
            if (!wanted.equals(name == null ? "" : name)) {
                int at = 8;
                for (int i = 0; i < wanted.length(); i++, at += 2) {
                    char c = wanted.charAt(i);
                    b[at] = (byte) (c >> 8);
                    b[at + 1] = (byte) c;
                }
                b[at] = 0;
                b[at + 1] = 0;
            }
            file.setPosition(0);
            file.write(b, 0, HEADER_SIZE);
            name = wanted.length() == 0 ? null : wanted;
            reserved = reservedSize;
        } catch (IOException e) {
            close();
            if (!existed) {
                try {
                    NativeFile.delete(path);
                } catch (IOException ignored) {
                    // the first failure is the one to report
                }
            }
            throw e;
        }
    }

    // ---------------------------------------------------------------- the data area

    public int read(int pos, byte[] buffer, int offset, int length) throws IOException {
        return readAt(pos + HEADER_SIZE, buffer, offset, length);
    }

    public int read(int pos, byte[] buffer) throws IOException {
        return read(pos, buffer, 0, buffer.length);
    }

    int readFileHeader(byte[] buffer) throws IOException {
        return readAt(0, buffer, 0, HEADER_SIZE);
    }

    private int readAt(int at, byte[] buffer, int offset, int length) throws IOException {
        int done = 0;
        while (done < length) {
            int n = file.readLocked(at + done, buffer, offset + done, length - done);
            if (n <= 0) {
                break;
            }
            done += n;
        }
        return done;
    }

    public void write(int pos, byte[] buffer, int offset, int length) throws IOException {
        if (length == 0) {
            return;
        }
        if (writesBeforeFailure >= 0 && writesBeforeFailure-- == 0) {
            if (failAsOutOfMemory) {
                throw new OutOfMemoryError();
            }
            throw new IOException();
        }
        file.setPosition(pos + HEADER_SIZE);
        file.write(buffer, offset, length);
    }

    public void write(int pos, byte[] buffer) throws IOException {
        write(pos, buffer, 0, buffer.length);
    }

    public void setLength(int dataLength) throws IOException {
        int target = Math.max(dataLength + HEADER_SIZE, reserved);
        int now = file.cachedLength();
        if (target < now) {
            file.truncate(target);
        } else if (target > now) {
            file.setPosition(target - 1);
            file.write(new byte[1], 0, 1);
        }
    }

    public int length() throws IOException {
        return file.cachedLength();
    }

    public int sizeAvailable() {
        try {
            long n = NativeFile.freeSpace(path) + file.cachedLength() - HEADER_SIZE;
            return n > Integer.MAX_VALUE ? Integer.MAX_VALUE : (int) n;
        } catch (IOException e) {
            return 0;
        }
    }

    // What is written reaches the device before a caller is told it is done.
    public void sync() throws IOException {
        file.flush();
    }

    public void close() {
        NativeFile f = file;
        file = null;
        if (f != null) {
            try {
                f.closeNative();
            } catch (IOException ignored) {
                // the handle is gone either way
            }
        }
    }

    // ---------------------------------------------------------------- deleting

    public boolean deleteFile() {
        if (name != null) {
            names.remove(prefix + "_d" + name);
        }
        close();
        try {
            if (reserved > 0) {
                int keep = reserved;
                writeHeader("", keep);
                setLength(0);
                close();
            } else {
                NativeFile.delete(path);
            }
            return true;
        } catch (IOException e) {
            close();
            return false;
        }
    }

    public static void deleteStore(String prefix, String name) throws RecordStoreException {
        RecordStoreFile f = new RecordStoreFile();
        try {
            f.open(prefix, name, false);
        } catch (IOException e) {
            f.close();
            throw new RecordStoreException();
        }
        if (!f.exists) {
            f.close();
            throw new RecordStoreNotFoundException();
        }
        if (!f.deleteFile()) {
            throw new RecordStoreException();
        }
    }

    public static String[] listStores(String prefix) {
        Vector files;
        try {
            files = storeFiles(prefix);
        } catch (IOException e) {
            return null;
        }
        Vector found = new Vector(files.size());
        for (int i = 0; i < files.size(); i++) {
            String p = (String) files.elementAt(i);
            String n = cachedNameOf(p);
            if (n == null) {
                RecordStoreFile f = new RecordStoreFile();
                f.prefix = prefix;
                f.path = p;
                try {
                    n = f.readHeader();
                } catch (IOException e) {
                    n = null;
                }
                f.close();
            }
            if (n != null) {
                found.addElement(n);
            }
        }
        if (found.size() == 0) {
            return null;
        }
        String[] result = new String[found.size()];
        found.copyInto(result);
        return result;
    }

    private static String cachedNameOf(String p) {
        for (Enumeration e = names.elements(); e.hasMoreElements();) {
            String[] entry = (String[]) e.nextElement();
            if (entry[0].equals(p)) {
                return entry[1];
            }
        }
        return null;
    }

    // The installer's room for "MIDlet-Data-Size": an unnamed file of that
    // size that the suite's first store takes over.
    public static void createReserved(String prefix, int size) throws IOException {
        RecordStoreFile f = new RecordStoreFile();
        f.prefix = prefix;
        f.path = prefix + "_d0.db";
        try {
            f.writeHeader(null, size + HEADER_SIZE);
        } finally {
            f.close();
        }
    }

    // Every store file of the suite goes, and with them the cache's entries.
    public static void deleteAll(String prefix) {
        String start = prefix + "_d";
        Vector keys = new Vector();
        for (Enumeration e = names.keys(); e.hasMoreElements();) {
            String key = (String) e.nextElement();
            if (key.startsWith(start)) {
                keys.addElement(key);
            }
        }
        for (int i = 0; i < keys.size(); i++) {
            names.remove(keys.elementAt(i));
        }
        try {
            Vector all = AmsStorage.list(start);
            for (int i = 0; i < all.size(); i++) {
                AmsStorage.delete((String) all.elementAt(i));
            }
        } catch (IOException e) {
            // the first failure ends the deletion
        }
    }
}

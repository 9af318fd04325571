package com.vylo.vm;

import java.io.IOException;
import java.util.Hashtable;

import com.vylo.io.NativeFile;

// The swap file: a class's bulky metadata written out after its definition
// and read back before each pass. A record, little-endian, at the end of the
// file: pool count (u16), the pool's tags (bytes) and values (i32), then per
// method its code length (u16; 0: nothing else follows) and code, handler
// count (u16) and handler ints, stack-map length (u16) and 16-bit words.
final class ClassSwap {
    private final NativeFile file;
    private final Hashtable offsets = new Hashtable();
    private byte[] buffer = new byte[256];
    private int used;
    private int readAt;

    ClassSwap(NativeFile file) {
        this.file = file;
    }

    void swapOut(Class cls) throws IOException {
        used = 0;
        byte[] tags = ClassPasses.poolTags(cls);
        int[] values = ClassPasses.poolValues(cls);
        int n = tags == null ? 0 : tags.length;
        putShort(n);
        for (int i = 0; i < n; i++) {
            put(tags[i]);
        }
        for (int i = 0; i < n; i++) {
            putInt(values[i]);
        }
        int methods = ClassPasses.methodCount(cls);
        for (int m = 0; m < methods; m++) {
            byte[] code = (byte[]) ClassPasses.methodData(cls, m, 0);
            if (code == null) {
                putShort(0);
                continue;
            }
            putShort(code.length);
            for (int i = 0; i < code.length; i++) {
                put(code[i]);
            }
            int[] handlers = (int[]) ClassPasses.methodData(cls, m, 1);
            putShort(handlers == null ? 0 : handlers.length);
            for (int i = 0; handlers != null && i < handlers.length; i++) {
                putInt(handlers[i]);
            }
            char[] map = (char[]) ClassPasses.methodData(cls, m, 2);
            putShort(map == null ? 0 : map.length);
            for (int i = 0; map != null && i < map.length; i++) {
                putShort(map[i]);
            }
        }
        int at = file.cachedLength();
        file.setPosition(at);
        file.write(buffer, 0, used);
        offsets.put(cls, new Integer(at));
    }

    // Puts the method data back from the class's record. The constant pool
    // stays with the class while it is swapped out; its copy is checked.
    void swapIn(Class cls) throws IOException {
        Integer at = (Integer) offsets.get(cls);
        if (at == null) {
            return;
        }
        readAt = at.intValue();
        int n = getShort();
        byte[] tags = ClassPasses.poolTags(cls);
        if (n != (tags == null ? 0 : tags.length)) {
            throw new IOException("swap record does not match");
        }
        skip(n + 4 * n);
        int methods = ClassPasses.methodCount(cls);
        for (int m = 0; m < methods; m++) {
            int length = getShort();
            if (length == 0) {
                ClassPasses.setMethodData(cls, m, null, null, null);
                continue;
            }
            byte[] code = new byte[length];
            fill(code.length);
            System.arraycopy(buffer, 0, code, 0, length);
            int[] handlers = null;
            int h = getShort();
            if (h > 0) {
                handlers = new int[h];
                for (int i = 0; i < h; i++) {
                    handlers[i] = getInt();
                }
            }
            char[] map = null;
            int s = getShort();
            if (s > 0) {
                map = new char[s];
                for (int i = 0; i < s; i++) {
                    map[i] = (char) getShort();
                }
            }
            ClassPasses.setMethodData(cls, m, code, handlers, map);
        }
    }

    // ---------------------------------------------------------------- record bytes

    private void put(int b) {
        if (used == buffer.length) {
            byte[] bigger = new byte[2 * used];
            System.arraycopy(buffer, 0, bigger, 0, used);
            buffer = bigger;
        }
        buffer[used++] = (byte) b;
    }

    private void putShort(int v) {
        put(v);
        put(v >> 8);
    }

    private void putInt(int v) {
        putShort(v);
        putShort(v >> 16);
    }

    // Reads exactly count bytes into the start of the buffer.
    private void fill(int count) throws IOException {
        if (buffer.length < count) {
            buffer = new byte[count];
        }
        int done = 0;
        while (done < count) {
            int n = file.readLocked(readAt, buffer, done, count - done);
            if (n <= 0) {
                throw new IOException("swap file ends early");
            }
            done += n;
            readAt += n;
        }
    }

    private void skip(int count) throws IOException {
        while (count > 0) {
            int n = count < 256 ? count : 256;
            fill(n);
            count -= n;
        }
    }

    private int getShort() throws IOException {
        fill(2);
        return (buffer[0] & 0xff) | (buffer[1] & 0xff) << 8;
    }

    private int getInt() throws IOException {
        fill(4);
        return (buffer[0] & 0xff) | (buffer[1] & 0xff) << 8 | (buffer[2] & 0xff) << 16 | (buffer[3] & 0xff) << 24;
    }
}

import javax.microedition.rms.RecordStore;

import com.vylo.ams.SuiteStorageProbe;
import com.vylo.io.NativeFile;

import support.Bytes;

// Store files written byte by byte: a sound store of three records and two
// free blocks, then copies each with one kind of damage, which must be
// refused with RecordStoreException and left as they were; then what a kill
// can leave half done, which the open must settle.
public class RmsDamage implements Runnable {
    static final String PATH = "/rms/s9__d0.db";

    public void run() {
        try {
            if (NativeFile.kind("/rms") != 2) {
                NativeFile.mkdir("/rms");
            }
            SuiteStorageProbe.runAs("s9_");
            show("sound store", open(sound()));
            damaged();
            settled();
        } catch (Throwable t) {
            System.out.println("failed: " + t);
        }
    }

    static void show(String label, String value) {
        System.out.println(label + ": " + value);
    }

    // ---------------------------------------------------------------- building

    static void putInt(byte[] b, int at, int v) {
        b[at] = (byte) (v >>> 24);
        b[at + 1] = (byte) (v >>> 16);
        b[at + 2] = (byte) (v >>> 8);
        b[at + 3] = (byte) v;
    }

    // Data position p is file offset p + 72.
    static void block(byte[] f, int at, int id, int previous, int size, int length, String data) {
        putInt(f, 72 + at, id);
        putInt(f, 72 + at + 4, previous);
        putInt(f, 72 + at + 8, size);
        putInt(f, 72 + at + 12, length);
        if (data != null) {
            byte[] d = data.getBytes();
            System.arraycopy(d, 0, f, 72 + at + 16, d.length);
        }
    }

    static void storeHeader(byte[] f, int records, int nextId, int chainHead, int freeHead, int dataEnd) {
        putInt(f, 72, records);
        putInt(f, 72 + 12, nextId);
        putInt(f, 72 + 16, chainHead);
        putInt(f, 72 + 20, freeHead);
        putInt(f, 72 + 32, 40);
        putInt(f, 72 + 36, dataEnd);
    }

    // Records 1 "one" at 40, 2 "two!" at 104, 3 "three" at 168; free
    // blocks at 72 and 136, the list 136 -> 72.
    static byte[] sound() {
        byte[] f = new byte[72 + 200];
        f[0] = 'R';
        f[1] = 'M';
        f[2] = 'S';
        f[3] = '0';
        f[9] = 'd';
        storeHeader(f, 3, 4, 168, 136, 200);
        block(f, 40, 1, 0, 32, 3, "one");
        block(f, 72, -1, 40, 32, 0, null);
        block(f, 104, 2, 72, 32, 4, "two!");
        block(f, 136, -1, 104, 32, 72, null);
        block(f, 168, 3, 136, 32, 5, "three");
        return f;
    }

    static byte[] copy(byte[] f) {
        byte[] c = new byte[f.length];
        System.arraycopy(f, 0, c, 0, f.length);
        return c;
    }

    static byte[] cut(byte[] f, int length) {
        byte[] c = new byte[length];
        System.arraycopy(f, 0, c, 0, length);
        return c;
    }

    // ---------------------------------------------------------------- files

    static void write(byte[] f) throws Exception {
        if (NativeFile.exists(PATH)) {
            NativeFile.delete(PATH);
        }
        NativeFile file = NativeFile.open(PATH, 3);
        file.write(f, 0, f.length);
        file.closeNative();
    }

    static byte[] read() throws Exception {
        byte[] f = new byte[NativeFile.fileSize(PATH)];
        NativeFile file = NativeFile.open(PATH, 1);
        int n = 0;
        while (n < f.length) {
            n += file.readLocked(n, f, n, f.length - n);
        }
        file.closeNative();
        return f;
    }


    // The records in id order, then the next id.
    static String open(byte[] f) throws Exception {
        write(f);
        RecordStore rs;
        try {
            rs = RecordStore.openRecordStore("d", false);
        } catch (Exception e) {
            return e.getClass().getName() + (e.getMessage() == null ? "" : " " + e.getMessage());
        }
        StringBuffer s = new StringBuffer();
        for (int id = 1; id < rs.getNextRecordID(); id++) {
            try {
                s.append(id).append('=').append(new String(rs.getRecord(id))).append(' ');
            } catch (Exception e) {
                // not there
            }
        }
        s.append("records ").append(rs.getNumRecords()).append(" next ").append(rs.getNextRecordID());
        rs.closeRecordStore();
        return s.toString();
    }

    // ---------------------------------------------------------------- tables

    void damaged() throws Exception {
        System.out.println("-- damaged");
        byte[] good = sound();
        String[] names = {"truncated file header", "bad signature", "truncated store header", "chain into the header",
            "cycle in the free list", "block length past the end", "data end past the file", "free list names a live block",
            "free list into the header", "two blocks with one id", "block size not a multiple of 16"};
        byte[][] files = new byte[names.length][];
        files[0] = cut(good, 40);
        files[1] = copy(good);
        files[1][3] = 'X';
        files[2] = cut(good, 72 + 20);
        files[3] = copy(good);
        putInt(files[3], 72 + 16, 16);
        files[4] = copy(good);
        putInt(files[4], 72 + 72 + 12, 136);
        files[5] = copy(good);
        putInt(files[5], 72 + 104 + 8, 4096);
        files[6] = copy(good);
        putInt(files[6], 72 + 36, 1000);
        files[7] = copy(good);
        putInt(files[7], 72 + 20, 104);
        files[8] = copy(good);
        putInt(files[8], 72 + 136 + 12, 8);
        files[9] = copy(good);
        putInt(files[9], 72 + 104, 1);
        files[10] = copy(good);
        putInt(files[10], 72 + 104 + 8, 40);
        for (int i = 0; i < names.length; i++) {
            String result = open(files[i]);
            show(names[i], result + ", file unchanged " + Bytes.same(files[i], read()));
        }
    }

    void settled() throws Exception {
        System.out.println("-- left half done by a kill");
        byte[] f = sound();
        // a set's new copy of record 2 (pending id -4) in the free block at
        // 72, which left the free list first; the old record still live
        putInt(f, 72 + 136 + 12, 0);
        block(f, 72, -4, 40, 32, 4, "TWO!");
        show("pending copy, old record live", open(f));
        f = sound();
        putInt(f, 72 + 136 + 12, 0);
        block(f, 72, -4, 40, 32, 4, "TWO!");
        block(f, 104, -1, 72, 32, 136, null);
        show("pending copy, old record freed", open(f));
        f = sound();
        // an add into the free block at 72 before its store header
        putInt(f, 72 + 20, 136);
        putInt(f, 72 + 136 + 12, 0);
        block(f, 72, 4, 40, 32, 4, "four");
        show("added, store header not yet written", open(f));
        f = sound();
        // a split of the free block at 136 cut short: the next block's link
        // already names the remainder
        block(f, 136, -1, 104, 32, 72, null);
        putInt(f, 72 + 168 + 4, 152);
        show("split's back link ahead of its block", open(f));
    }
}

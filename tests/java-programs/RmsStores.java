import javax.microedition.rms.InvalidRecordIDException;
import javax.microedition.rms.RecordListener;
import javax.microedition.rms.RecordStore;
import javax.microedition.rms.RecordStoreException;
import javax.microedition.rms.RecordStoreNotFoundException;
import javax.microedition.rms.RecordStoreNotOpenException;

import com.vylo.ams.SuiteStorageProbe;
import com.vylo.io.NativeFile;
import com.vylo.rms.RecordStoreFile;

// Record stores as a suite sees them: records added, read, set, deleted;
// sizes by the block rule (data + 16 rounded up to 16, behind a 40-byte
// header); ids never reused; listeners; one shared instance per store and
// its open count; names; other suites' access by mode; reserved files.
public class RmsStores implements Runnable {
    public void run() {
        try {
            if (NativeFile.kind("/rms") != 2) {
                NativeFile.mkdir("/rms");
            }
            SuiteStorageProbe.runAs("s1_");
            records();
            listeners();
            sharing();
            names();
            persistence();
            otherSuites();
            reserved();
            deleteAll();
            failedAdd();
        } catch (Throwable t) {
            System.out.println("failed: " + t);
            t.printStackTrace();
        }
    }

    static void show(String label, Object value) {
        System.out.println(label + ": " + value);
    }

    static String text(byte[] b) {
        return b == null ? "null" : new String(b);
    }

    static String failure(Throwable t) {
        return t.getClass().getName() + (t.getMessage() == null ? "" : " " + t.getMessage());
    }

    static byte[] bytes(int n, char c) {
        byte[] b = new byte[n];
        for (int i = 0; i < n; i++) {
            b[i] = (byte) (c + i % 10);
        }
        return b;
    }

    void records() throws Exception {
        System.out.println("-- records");
        RecordStore rs = RecordStore.openRecordStore("scores", true);
        int v0 = rs.getVersion();
        long before = System.currentTimeMillis();
        show("empty: records, size, next id", rs.getNumRecords() + " " + rs.getSize() + " " + rs.getNextRecordID());
        int a = rs.addRecord("a".getBytes(), 0, 1);
        int empty = rs.addRecord(null, 0, 0);
        int c = rs.addRecord(bytes(17, 'k'), 0, 17);
        int d = rs.addRecord(bytes(16, 'p'), 0, 16);
        show("ids", a + " " + empty + " " + c + " " + d);
        show("1+0+17+16 bytes: size", String.valueOf(rs.getSize()));
        show("records, next id, versions added", rs.getNumRecords() + " " + rs.getNextRecordID() + " "
                + (rs.getVersion() - v0));
        show("last modified not before the adds", String.valueOf(rs.getLastModified() >= before));
        show("empty record", text(rs.getRecord(empty)) + " size " + rs.getRecordSize(empty));
        show("record 3", text(rs.getRecord(c)));
        byte[] buffer = new byte[20];
        show("into a buffer at 2", rs.getRecord(c, buffer, 2) + " " + new String(buffer, 2, 17));
        try {
            rs.getRecord(c, new byte[10], 0);
        } catch (ArrayIndexOutOfBoundsException e) {
            show("too small a buffer", failure(e));
        }
        show("offset in range, no bytes", String.valueOf(rs.addRecord(new byte[0], 5, 0)));
        try {
            rs.addRecord(new byte[4], 2, 3);
        } catch (ArrayIndexOutOfBoundsException e) {
            show("past the array", failure(e));
        }
        rs.setRecord(a, bytes(100, 'A'), 0, 100);
        show("grown to 100", rs.getRecordSize(a) + " " + text(rs.getRecord(a)).substring(0, 12));
        rs.setRecord(a, "xyz".getBytes(), 0, 3);
        show("shrunk to 3", text(rs.getRecord(a)));
        rs.setRecord(a, "q".getBytes(), 0, 0);
        show("set to nothing", text(rs.getRecord(a)));
        try {
            rs.setRecord(a, null, 0, 2);
        } catch (NullPointerException e) {
            show("set from null", failure(e));
        }
        int size = rs.getSize();
        rs.deleteRecord(rs.addRecord(bytes(40, 'e'), 0, 40));
        show("last block deleted: size as before", String.valueOf(rs.getSize() == size));
        rs.deleteRecord(c);
        int fresh = rs.addRecord("z".getBytes(), 0, 1);
        show("after deleting the highest id, the next is", String.valueOf(fresh));
        try {
            rs.getRecord(c);
        } catch (InvalidRecordIDException e) {
            show("deleted record", failure(e));
        }
        try {
            rs.deleteRecord(999);
        } catch (InvalidRecordIDException e) {
            show("unknown id", failure(e));
        }
        show("records, versions", rs.getNumRecords() + " " + (rs.getVersion() - v0));
        rs.closeRecordStore();
    }

    static class Recorder implements RecordListener {
        final String label;
        final boolean throwing;

        Recorder(String label, boolean throwing) {
            this.label = label;
            this.throwing = throwing;
        }

        void note(String what, RecordStore rs, int id) {
            try {
                System.out.println(label + ": " + what + " " + id + " in " + rs.getName());
            } catch (RecordStoreNotOpenException e) {
                System.out.println(label + ": " + what + " " + id + " in a closed store");
            }
            if (throwing) {
                throw new RuntimeException("listener fails");
            }
        }

        public void recordAdded(RecordStore rs, int id) {
            note("added", rs, id);
        }

        public void recordChanged(RecordStore rs, int id) {
            note("changed", rs, id);
        }

        public void recordDeleted(RecordStore rs, int id) {
            note("deleted", rs, id);
        }
    }

    void listeners() throws Exception {
        System.out.println("-- listeners");
        RecordStore rs = RecordStore.openRecordStore("heard", true);
        Recorder first = new Recorder("throwing", true);
        rs.addRecordListener(first);
        rs.addRecordListener(first);
        rs.addRecordListener(new Recorder("second", false));
        int id = rs.addRecord("x".getBytes(), 0, 1);
        rs.setRecord(id, "yy".getBytes(), 0, 2);
        rs.deleteRecord(id);
        rs.removeRecordListener(first);
        rs.addRecord(null, 0, 0);
        show("records after the throwing listener", String.valueOf(rs.getNumRecords()));
        rs.closeRecordStore();
    }

    void sharing() throws Exception {
        System.out.println("-- sharing");
        RecordStore one = RecordStore.openRecordStore("shared", true);
        RecordStore two = RecordStore.openRecordStore("shared", false);
        show("same instance", String.valueOf(one == two));
        try {
            RecordStore.deleteRecordStore("shared");
        } catch (RecordStoreException e) {
            show("delete while open", failure(e));
        }
        one.closeRecordStore();
        show("after one close", two.getName());
        two.closeRecordStore();
        try {
            two.getName();
        } catch (RecordStoreNotOpenException e) {
            show("after the second close", failure(e));
        }
        try {
            two.closeRecordStore();
        } catch (RecordStoreNotOpenException e) {
            show("a third close", failure(e));
        }
        RecordStore three = RecordStore.openRecordStore("shared", false);
        show("a later open is a new instance", String.valueOf(three != one));
        three.closeRecordStore();
        RecordStore.deleteRecordStore("shared");
        try {
            RecordStore.openRecordStore("shared", false);
        } catch (RecordStoreNotFoundException e) {
            show("deleted store", failure(e));
        }
        try {
            RecordStore.deleteRecordStore("shared");
        } catch (RecordStoreNotFoundException e) {
            show("delete again", failure(e));
        }
    }

    void names() throws Exception {
        System.out.println("-- names");
        String n32 = "abcdefghijklmnopqrstuvwxyz012345";
        RecordStore rs = RecordStore.openRecordStore(n32, true);
        rs.closeRecordStore();
        String[] cases = {"", n32 + "6"};
        for (int i = 0; i < cases.length; i++) {
            try {
                RecordStore.openRecordStore(cases[i], true);
            } catch (IllegalArgumentException e) {
                show("name of " + cases[i].length(), failure(e));
            }
        }
        try {
            RecordStore.openRecordStore("m", true, 2, true);
        } catch (IllegalArgumentException e) {
            show("authmode 2", failure(e));
        }
        String[] listed = RecordStore.listRecordStores();
        for (int i = 1; i < listed.length; i++) {
            for (int j = i; j > 0 && listed[j - 1].compareTo(listed[j]) > 0; j--) {
                String t = listed[j];
                listed[j] = listed[j - 1];
                listed[j - 1] = t;
            }
        }
        StringBuffer all = new StringBuffer();
        for (int i = 0; i < listed.length; i++) {
            all.append(i == 0 ? "" : ",").append(listed[i]);
        }
        show("stores", all.toString());
        RecordStoreFile.deleteAll("/rms/s1_");
        RecordStore fresh = RecordStore.openRecordStore(n32, true);
        show("32-character name read back from the file", String.valueOf(RecordStore.listRecordStores()[0].equals(n32)));
        fresh.closeRecordStore();
    }

    void persistence() throws Exception {
        System.out.println("-- persistence and compaction");
        RecordStore rs = RecordStore.openRecordStore("kept", true);
        int[] ids = new int[6];
        for (int i = 0; i < ids.length; i++) {
            ids[i] = rs.addRecord(bytes(20 * i + 5, 'a'), 0, 20 * i + 5);
        }
        rs.deleteRecord(ids[1]);
        rs.deleteRecord(ids[3]);
        int version = rs.getVersion();
        rs.closeRecordStore();
        rs = RecordStore.openRecordStore("kept", false);
        show("records, next id, version kept", rs.getNumRecords() + " " + rs.getNextRecordID() + " "
                + (rs.getVersion() == version));
        // 32 + 64 + 112 + 128 bytes of blocks live
        show("size after compaction", String.valueOf(rs.getSize()));
        show("file length", String.valueOf(NativeFile.fileSize(storePath("kept"))));
        show("record 5", text(rs.getRecord(ids[4])).substring(0, 10) + " " + rs.getRecordSize(ids[4]));
        rs.closeRecordStore();
    }

    static String storePath(String name) throws Exception {
        RecordStoreFile f = new RecordStoreFile();
        f.open("/rms/s1_", name, false);
        f.close();
        return f.getPath();
    }

    void otherSuites() throws Exception {
        System.out.println("-- other suites");
        SuiteStorageProbe.install("Vendor", "Game", "s1_");
        RecordStore.openRecordStore("private", true).closeRecordStore();
        RecordStore.openRecordStore("any", true, RecordStore.AUTHMODE_ANY, true).closeRecordStore();
        RecordStore.openRecordStore("readable", true, RecordStore.AUTHMODE_ANY, false).closeRecordStore();
        RecordStore kept = RecordStore.openRecordStore("private", true, RecordStore.AUTHMODE_ANY, true);
        SuiteStorageProbe.runAs("s2_");
        try {
            RecordStore.openRecordStore("private", "Vendor", "Game");
        } catch (SecurityException e) {
            show("open a private store of another suite (mode kept 0)", failure(e));
        }
        kept.closeRecordStore();
        RecordStore any = RecordStore.openRecordStore("any", "Vendor", "Game");
        int id = any.addRecord("from s2".getBytes(), 0, 7);
        show("written by another suite", text(any.getRecord(id)));
        try {
            any.setMode(0, true);
        } catch (SecurityException e) {
            show("setMode by another suite", failure(e));
        }
        any.closeRecordStore();
        RecordStore readable = RecordStore.openRecordStore("readable", "Vendor", "Game");
        show("read by another suite", String.valueOf(readable.getNumRecords()));
        try {
            readable.addRecord(null, 0, 0);
        } catch (SecurityException e) {
            show("write to a read-only store", failure(e));
        }
        readable.closeRecordStore();
        String[][] bad = {{"Vendor", "Other"}, {"Nobody", "Game"}};
        for (int i = 0; i < bad.length; i++) {
            try {
                RecordStore.openRecordStore("any", bad[i][0], bad[i][1]);
            } catch (RecordStoreNotFoundException e) {
                show("no suite " + bad[i][0] + "/" + bad[i][1], failure(e));
            }
        }
        try {
            RecordStore.openRecordStore("any", null, "Game");
        } catch (IllegalArgumentException e) {
            show("null vendor", failure(e));
        }
        SuiteStorageProbe.runAs("s1_");
        any = RecordStore.openRecordStore("any", false);
        any.setMode(RecordStore.AUTHMODE_PRIVATE, false);
        show("owner reads the other suite's record", text(any.getRecord(id)));
        any.closeRecordStore();
        SuiteStorageProbe.runAs("s2_");
        try {
            RecordStore.openRecordStore("any", "Vendor", "Game");
        } catch (SecurityException e) {
            show("after setMode private", failure(e));
        }
        SuiteStorageProbe.runAs("s1_");
    }

    void reserved() throws Exception {
        System.out.println("-- reserved space");
        SuiteStorageProbe.runAs("s4_");
        RecordStoreFile.createReserved("/rms/s4_", 1000);
        show("reserved file", NativeFile.fileSize("/rms/s4__d0.db") + " stores " + RecordStore.listRecordStores());
        RecordStore rs = RecordStore.openRecordStore("first", true);
        rs.addRecord("r".getBytes(), 0, 1);
        rs.closeRecordStore();
        show("first store took it over", NativeFile.list("/rms/s4__d").size() + " " + NativeFile.exists("/rms/s4__d0.db"));
        RecordStore.deleteRecordStore("first");
        show("deleting it deletes the file", String.valueOf(NativeFile.exists("/rms/s4__d0.db")));
        RecordStore.openRecordStore("second", true).closeRecordStore();
        RecordStoreFile.createReserved("/rms/s4_", 500);
        RecordStore.deleteRecordStore("second");
        show("a store inside a reservation leaves an unnamed file", NativeFile.fileSize("/rms/s4__d0.db") + " "
                + RecordStore.listRecordStores());
        RecordStore.openRecordStore("third", true).closeRecordStore();
        show("the next store reuses it", NativeFile.list("/rms/s4__d").size() + " " + RecordStore.listRecordStores()[0]);
        SuiteStorageProbe.runAs("s1_");
    }

    // The reused block's data write fails: the block must go back on the
    // free list, or compaction would keep it as a record with the id the
    // next add is given too.
    void failedAdd() throws Exception {
        System.out.println("-- a failed add into a reused block");
        RecordStore rs = RecordStore.openRecordStore("failing", true);
        rs.addRecord("one".getBytes(), 0, 3);
        rs.addRecord("two".getBytes(), 0, 3);
        rs.addRecord("three".getBytes(), 0, 5);
        rs.deleteRecord(2);
        // the first write takes the block off the list, the second is its data
        RecordStoreFile.writesBeforeFailure = 1;
        try {
            rs.addRecord("four".getBytes(), 0, 4);
        } catch (RecordStoreException e) {
            show("add", failure(e));
        }
        RecordStoreFile.writesBeforeFailure = -1;
        show("records, next id", rs.getNumRecords() + " " + rs.getNextRecordID());
        int id = rs.addRecord("next".getBytes(), 0, 4);
        rs.closeRecordStore();
        rs = RecordStore.openRecordStore("failing", false);
        javax.microedition.rms.RecordEnumeration e = rs.enumerateRecords(null, null, false);
        StringBuffer ids = new StringBuffer();
        while (e.hasNextElement()) {
            ids.append(' ').append(e.nextRecordId());
        }
        show("after the close, ids", ids + ", record " + id + " " + text(rs.getRecord(id)));
        rs.closeRecordStore();
    }

    void deleteAll() throws Exception {
        System.out.println("-- every store of a suite deleted");
        SuiteStorageProbe.runAs("s5_");
        RecordStore rs = RecordStore.openRecordStore("gone", true);
        rs.addRecord("old".getBytes(), 0, 3);
        rs.closeRecordStore();
        RecordStoreFile.deleteAll("/rms/s5_");
        show("files left", String.valueOf(NativeFile.list("/rms/s5_").size()));
        try {
            RecordStore.openRecordStore("gone", false);
        } catch (RecordStoreNotFoundException e) {
            show("open without create", failure(e));
        }
        rs = RecordStore.openRecordStore("gone", true);
        show("created anew, records", String.valueOf(rs.getNumRecords()));
        rs.closeRecordStore();
        SuiteStorageProbe.runAs("s1_");
    }
}

import javax.microedition.rms.RecordStore;

import com.vylo.ams.SuiteStorageProbe;
import com.vylo.io.NativeFile;
import com.vylo.rms.RecordStoreFile;

import support.Bytes;

// Writes that fail half way, by an I/O error and by an OutOfMemoryError:
// each change is made to fail at its first, second, ... write of the file
// until it gets through. After every failure the running store and the
// store reopened from its file hold exactly the records they held before;
// the change that finally gets through leaves the records it should.
// First, records of 4 and 3.5 MB, in the 8 MB heap, are added and set.
public class RmsWriteFailures implements Runnable {
    // Above the size a new block is written in one piece.
    static final int BIG = 5000;

    // The store every case starts from: ids 1 to 4, id 2 deleted (a free
    // block in the middle).
    static final int[] LENGTHS = {0, 30, 200, 7, 50};

    interface Change {
        void apply(RecordStore rs) throws Exception;
    }

    // What a case's records are: length per id, 0 for none (-1 for an empty record).
    static int[] lengths;

    public void run() {
        try {
            if (NativeFile.kind("/rms") != 2) {
                NativeFile.mkdir("/rms");
            }
            SuiteStorageProbe.runAs("s1_");
            // first, while the heap is in one piece
            largeRecords();
            String[] kinds = {"I/O error", "OutOfMemoryError"};
            for (int k = 0; k < kinds.length; k++) {
                RecordStoreFile.failAsOutOfMemory = k == 1;
                System.out.println("-- writes failing by " + kinds[k]);
                failing("add at the end", 5, 300, new Change() {
                    public void apply(RecordStore rs) throws Exception {
                        rs.addRecord(Bytes.pattern(5, 1, 300), 0, 300);
                    }
                });
                failing("add of a large record at the end", 5, BIG, new Change() {
                    public void apply(RecordStore rs) throws Exception {
                        rs.addRecord(Bytes.pattern(5, 1, BIG), 0, BIG);
                    }
                });
                failing("add into the free block, split", 5, 20, new Change() {
                    public void apply(RecordStore rs) throws Exception {
                        rs.addRecord(Bytes.pattern(5, 1, 20), 0, 20);
                    }
                });
                failing("set into the free block", 3, 120, new Change() {
                    public void apply(RecordStore rs) throws Exception {
                        rs.setRecord(3, Bytes.pattern(3, 1, 120), 0, 120);
                    }
                });
                failing("set of the last record into the free block", 4, 10, new Change() {
                    public void apply(RecordStore rs) throws Exception {
                        rs.setRecord(4, Bytes.pattern(4, 1, 10), 0, 10);
                    }
                });
                failing("set to a large record at the end", 3, BIG, new Change() {
                    public void apply(RecordStore rs) throws Exception {
                        rs.setRecord(3, Bytes.pattern(3, 1, BIG), 0, BIG);
                    }
                });
                failing("delete", 3, 0, new Change() {
                    public void apply(RecordStore rs) throws Exception {
                        rs.deleteRecord(3);
                    }
                });
                failing("delete of the last record", 4, 0, new Change() {
                    public void apply(RecordStore rs) throws Exception {
                        rs.deleteRecord(4);
                    }
                });
            }
            RecordStoreFile.failAsOutOfMemory = false;
        } catch (Throwable t) {
            RecordStoreFile.writesBeforeFailure = -1;
            System.out.println("failed: " + t);
            t.printStackTrace();
        }
    }

    static RecordStore fresh() throws Exception {
        try {
            RecordStore.deleteRecordStore("failing");
        } catch (Exception e) {
            // not there yet
        }
        RecordStore rs = RecordStore.openRecordStore("failing", true);
        lengths = new int[8];
        for (int id = 1; id < LENGTHS.length; id++) {
            rs.addRecord(Bytes.pattern(id, 0, LENGTHS[id]), 0, LENGTHS[id]);
            lengths[id] = LENGTHS[id];
        }
        rs.deleteRecord(2);
        lengths[2] = 0;
        return rs;
    }

    // Empty when the store holds exactly the expected records (seed 0, or
    // seed 1 for the changed id) and the next id.
    static String differences(RecordStore rs, int changed, int nextId) throws Exception {
        int count = 0;
        for (int id = 1; id < lengths.length; id++) {
            if (lengths[id] == 0) {
                continue;
            }
            count++;
            byte[] got;
            try {
                got = rs.getRecord(id);
            } catch (Exception e) {
                return "record " + id + ": " + e;
            }
            byte[] want = Bytes.pattern(id, id == changed ? 1 : 0, lengths[id]);
            if (got == null || !Bytes.same(got, want)) {
                return "record " + id + " differs";
            }
        }
        if (rs.getNumRecords() != count) {
            return rs.getNumRecords() + " records, not " + count;
        }
        if (rs.getNextRecordID() != nextId) {
            return "next id " + rs.getNextRecordID() + ", not " + nextId;
        }
        return "";
    }

    // Empty when the store, running and reopened, holds what it should;
    // the store is closed afterwards.
    static String check(RecordStore rs, int changed, int nextId) throws Exception {
        String problem = differences(rs, changed, nextId);
        rs.closeRecordStore();
        if (problem.length() == 0) {
            rs = RecordStore.openRecordStore("failing", false);
            problem = differences(rs, changed, nextId);
            rs.closeRecordStore();
            if (problem.length() > 0) {
                problem = "reopened: " + problem;
            }
        }
        return problem;
    }

    // The change fails at write n = 0, 1, ... until it passes. After each
    // failure the store is as before, running and reopened; and in a second
    // store failed the same way, the change made again gets through.
    static void failing(String label, int id, int newLength, Change change) throws Exception {
        int failures = 0;
        int nextId = id == 5 ? 6 : 5;
        for (int n = 0;; n++) {
            String problem = "";
            boolean failed = false;
            for (int again = 0; again < 2 && problem.length() == 0; again++) {
                RecordStore rs = fresh();
                RecordStoreFile.writesBeforeFailure = n;
                Throwable thrown = null;
                try {
                    change.apply(rs);
                } catch (Throwable t) {
                    thrown = t;
                }
                failed = RecordStoreFile.writesBeforeFailure < 0;
                RecordStoreFile.writesBeforeFailure = -1;
                if (failed != (thrown != null)) {
                    problem = failed ? "no exception" : "fails by itself: " + thrown;
                    rs.closeRecordStore();
                } else if (!failed) {
                    problem = check(done(rs, id, newLength), id, nextId);
                    break;
                } else if (again == 0) {
                    problem = check(rs, 0, 5);
                } else {
                    problem = differences(rs, 0, 5);
                    if (problem.length() == 0) {
                        change.apply(rs);
                        problem = check(done(rs, id, newLength), id, nextId);
                        problem = problem.length() == 0 ? "" : "made again: " + problem;
                    } else {
                        rs.closeRecordStore();
                    }
                }
            }
            if (problem.length() > 0) {
                System.out.println(label + ": failing at write " + n + ": " + problem);
                return;
            }
            if (!failed) {
                System.out.println(label + ": failed at each of its first " + failures + " writes, the store as before"
                    + " each time and the change made again; then got through");
                return;
            }
            failures++;
        }
    }

    // The store after the change.
    static RecordStore done(RecordStore rs, int id, int newLength) {
        lengths[id] = newLength;
        return rs;
    }

    // Bytes.pattern's bytes, compared without a second array.
    static boolean isPattern(byte[] b, int id, int seed, int length) {
        if (b == null || b.length != length) {
            return false;
        }
        int x = id * 31 + seed;
        for (int i = 0; i < length; i++) {
            x = x * 1103515245 + 12345;
            if (b[i] != (byte) (x >>> 16)) {
                return false;
            }
        }
        return true;
    }

    // A 4 MB record added and set to 3.5 MB: no second copy of either is
    // made, so both fit the heap beside the caller's own array.
    static void largeRecords() throws Exception {
        System.out.println("-- large records");
        RecordStore rs = RecordStore.openRecordStore("large", true);
        rs.addRecord(Bytes.pattern(1, 0, 10), 0, 10);
        int four = 4 << 20;
        byte[] data = Bytes.pattern(2, 0, four);
        int id = rs.addRecord(data, 0, four);
        data = null;
        System.out.println("4 MB added as record " + id + ", size " + rs.getRecordSize(id));
        int threeAndHalf = 7 << 19;
        data = Bytes.pattern(2, 1, threeAndHalf);
        rs.setRecord(id, data, 0, threeAndHalf);
        data = null;
        System.out.println("set to 3.5 MB, size " + rs.getRecordSize(id));
        rs.closeRecordStore();
        rs = RecordStore.openRecordStore("large", false);
        boolean same = Bytes.same(rs.getRecord(1), Bytes.pattern(1, 0, 10));
        byte[] got = rs.getRecord(id);
        System.out.println("reopened: " + rs.getNumRecords() + " records, the small one " + same + ", the large one "
            + isPattern(got, 2, 1, threeAndHalf));
        got = null;
        rs.closeRecordStore();
        RecordStore.deleteRecordStore("large");
    }
}

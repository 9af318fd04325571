import java.util.Random;

import javax.microedition.rms.RecordStore;

import com.vylo.ams.SuiteStorageProbe;
import com.vylo.io.NativeFile;
import com.vylo.rms.RecordStoreFile;

import support.Bytes;

// Thousands of records of random sizes, with deletes, sets and a compaction
// at every close, read back equal after each reopen; the packed file holds
// exactly the live blocks behind the two headers. 2,500 records, far more than
// the record cache holds, their index grown many times over; any other count
// by hand with -DRmsLargeStore.records=N (VYLO_EXTRA_ARGS of its ctest runs).
public class RmsLargeStore implements Runnable {
    static final int RECORDS = records();
    // A record's bytes follow from its id and seed, so nothing is kept but them.
    int[] lengths = new int[RECORDS * 2];
    int[] seeds = new int[RECORDS * 2];
    boolean[] live = new boolean[RECORDS * 2];
    int nextId = 1;
    final Random random = new Random(50);

    public void run() {
        try {
            if (NativeFile.kind("/rms") != 2) {
                NativeFile.mkdir("/rms");
            }
            SuiteStorageProbe.runAs("s1_");
            RecordStore rs = RecordStore.openRecordStore("big", true);
            for (int i = 0; i < RECORDS; i++) {
                add(rs);
            }
            churn(rs, RECORDS / 5, RECORDS / 10, 0);
            rs.closeRecordStore();
            check("after adds, deletes and sets");
            rs = RecordStore.openRecordStore("big", false);
            churn(rs, RECORDS * 3 / 10, RECORDS / 20, RECORDS * 3 / 20);
            rs.closeRecordStore();
            check("after a second round");
        } catch (Throwable t) {
            System.out.println("failed: " + t);
        }
    }

    static int records() {
        String n = System.getProperty("RmsLargeStore.records");
        return n == null ? 2500 : Integer.parseInt(n);
    }

    void add(RecordStore rs) throws Exception {
        int length = random.nextInt(200);
        int seed = random.nextInt();
        int id = rs.addRecord(Bytes.pattern(nextId, seed, length), 0, length);
        if (id != nextId) {
            System.out.println("id " + id + " where " + nextId + " was due");
        }
        lengths[id] = length;
        seeds[id] = seed;
        live[id] = true;
        nextId++;
    }

    int pickLive() {
        for (;;) {
            int id = 1 + random.nextInt(nextId - 1);
            if (live[id]) {
                return id;
            }
        }
    }

    void churn(RecordStore rs, int deletes, int sets, int adds) throws Exception {
        for (int i = 0; i < deletes; i++) {
            int id = pickLive();
            rs.deleteRecord(id);
            live[id] = false;
        }
        for (int i = 0; i < sets; i++) {
            int id = pickLive();
            int length = random.nextInt(300);
            int seed = random.nextInt();
            rs.setRecord(id, Bytes.pattern(id, seed, length), 0, length);
            lengths[id] = length;
            seeds[id] = seed;
        }
        for (int i = 0; i < adds; i++) {
            add(rs);
        }
    }

    void check(String label) throws Exception {
        RecordStore rs = RecordStore.openRecordStore("big", false);
        int count = 0;
        int blocks = 0;
        int wrong = 0;
        for (int id = 1; id < nextId; id++) {
            if (!live[id]) {
                continue;
            }
            count++;
            blocks += (lengths[id] + 16 + 15) & ~15;
            byte[] got = rs.getRecord(id);
            byte[] want = Bytes.pattern(id, seeds[id], lengths[id]);
            if (!(got == null ? want.length == 0 : Bytes.same(got, want))) {
                wrong++;
            }
        }
        RecordStoreFile f = new RecordStoreFile();
        f.open("/rms/s1_", "big", false);
        f.close();
        int length = NativeFile.fileSize(f.getPath());
        System.out.println(label + ": records " + (rs.getNumRecords() == count) + ", differing " + wrong
                + ", file is headers and live blocks " + (length == 72 + 40 + blocks) + ", size "
                + (rs.getSize() == 40 + blocks));
        rs.closeRecordStore();
    }

}

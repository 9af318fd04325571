import javax.microedition.rms.RecordStore;

import com.vylo.ams.SuiteStorageProbe;
import com.vylo.io.NativeFile;

// Records added, read and compacted per second: 2,000 records of 100 bytes
// added, each read back by id, every other one deleted and the store closed,
// which packs the 1,000 left.
public class RmsRates implements Runnable {
    static final int COUNT = 2000;

    public void run() {
        try {
            if (NativeFile.kind("/rms") != 2) {
                NativeFile.mkdir("/rms");
            }
            SuiteStorageProbe.runAs("s1_");
            RecordStore rs = RecordStore.openRecordStore("bench", true);
            byte[] data = new byte[100];
            long t0 = System.currentTimeMillis();
            for (int i = 0; i < COUNT; i++) {
                data[0] = (byte) i;
                rs.addRecord(data, 0, data.length);
            }
            long t1 = System.currentTimeMillis();
            for (int id = 1; id <= COUNT; id++) {
                rs.getRecord(id);
            }
            long t2 = System.currentTimeMillis();
            for (int id = 1; id <= COUNT; id += 2) {
                rs.deleteRecord(id);
            }
            long t3 = System.currentTimeMillis();
            rs.closeRecordStore();
            long t4 = System.currentTimeMillis();
            report("added", COUNT, t1 - t0);
            report("read", COUNT, t2 - t1);
            report("deleted", COUNT / 2, t3 - t2);
            report("compacted", COUNT / 2, t4 - t3);
        } catch (Throwable t) {
            System.out.println("failed: " + t);
        }
    }

    static void report(String what, int n, long ms) {
        System.out.println("rms: " + what + " " + n * 1000L / Math.max(1, ms) + " records/s (" + n + " in " + ms + " ms)");
    }
}

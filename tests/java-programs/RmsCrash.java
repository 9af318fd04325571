import java.util.Random;

import javax.microedition.rms.RecordStore;
import javax.microedition.rms.RecordStoreNotFoundException;

import com.vylo.ams.SuiteStorageProbe;
import com.vylo.io.NativeFile;

import support.Bytes;

// The writer and the checker of the kill test (tests/rms_crash.sh). The
// writer runs a fixed random course of adds, sets and deletes, closing and
// reopening the store every 25 steps (a compaction each time), and prints
// "ack N" once step N has returned. The checker replays the course: the
// store must hold, byte for byte, the records after the last acknowledged
// step, or after the one in flight, and nothing else. Run as a program it
// does both for 200 steps in one process.
public class RmsCrash implements Runnable {
    static final int STEPS = 1000;
    static final int CAPACITY = STEPS + 2;

    // The course's model: what the store holds after some steps.
    static final class Model {
        int[] lengths = new int[CAPACITY];
        int[] seeds = new int[CAPACITY];
        boolean[] live = new boolean[CAPACITY];
        int nextId = 1;
        final Random random = new Random(1000);
        int liveCount;

        // Returns the kind of the step: 0 add, 1 set, 2 delete.
        int step(RecordStore rs) throws Exception {
            int choice = random.nextInt(10);
            int length = random.nextInt(600);
            int seed = random.nextInt();
            int pick = random.nextInt(Integer.MAX_VALUE);
            if (choice < 5 || liveCount < 3) {
                int id = nextId++;
                if (rs != null && rs.addRecord(Bytes.pattern(id, seed, length), 0, length) != id) {
                    throw new IllegalStateException("id " + id + " not given");
                }
                lengths[id] = length;
                seeds[id] = seed;
                live[id] = true;
                liveCount++;
                return 0;
            }
            int id = nthLive(pick % liveCount);
            if (choice < 8) {
                if (rs != null) {
                    rs.setRecord(id, Bytes.pattern(id, seed, length), 0, length);
                }
                lengths[id] = length;
                seeds[id] = seed;
                return 1;
            }
            if (rs != null) {
                rs.deleteRecord(id);
            }
            live[id] = false;
            liveCount--;
            return 2;
        }

        int nthLive(int n) {
            for (int id = 1;; id++) {
                if (live[id] && n-- == 0) {
                    return id;
                }
            }
        }

        // Empty when the store matches.
        String differences(RecordStore rs) throws Exception {
            if (rs == null) {
                return liveCount == 0 ? "" : "store missing";
            }
            if (rs.getNumRecords() != liveCount) {
                return "records " + rs.getNumRecords() + " not " + liveCount;
            }
            for (int id = 1; id < nextId; id++) {
                if (!live[id]) {
                    continue;
                }
                byte[] got;
                try {
                    got = rs.getRecord(id);
                } catch (Exception e) {
                    return "record " + id + ": " + e;
                }
                byte[] want = Bytes.pattern(id, seeds[id], lengths[id]);
                if (got == null ? want.length != 0 : !Bytes.same(got, want)) {
                    return "record " + id + " differs";
                }
            }
            return "";
        }
    }

    public void run() {
        try {
            if (NativeFile.kind("/rms") != 2) {
                NativeFile.mkdir("/rms");
            }
            SuiteStorageProbe.runAs("s1_");
            String acked = System.getProperty("rms.acked");
            if ("write".equals(System.getProperty("rms.crash"))) {
                write(STEPS, true);
            } else if (acked != null) {
                System.out.println(check(Integer.parseInt(acked)));
            } else {
                write(200, false);
                System.out.println(check(200));
            }
        } catch (Throwable t) {
            System.out.println("failed: " + t);
        }
    }

    static void write(int steps, boolean acks) throws Exception {
        Model m = new Model();
        RecordStore rs = RecordStore.openRecordStore("crash", true);
        for (int n = 1; n <= steps; n++) {
            m.step(rs);
            if (n % 25 == 0) {
                rs.closeRecordStore();
                rs = RecordStore.openRecordStore("crash", true);
            }
            if (acks) {
                System.out.println("ack " + n);
            }
        }
        rs.closeRecordStore();
    }

    static String check(int acked) throws Exception {
        RecordStore rs;
        try {
            rs = RecordStore.openRecordStore("crash", false);
        } catch (RecordStoreNotFoundException e) {
            rs = null;
        }
        Model m = new Model();
        for (int n = 0; n < acked; n++) {
            m.step(null);
        }
        String atAck = m.differences(rs);
        String result;
        if (atAck.length() == 0) {
            result = "consistent";
        } else {
            m.step(null);
            String inFlight = m.differences(rs);
            result = inFlight.length() == 0 ? "consistent" : "after " + acked + " steps: " + atAck + "; with the next: "
                    + inFlight;
        }
        if (rs != null) {
            rs.closeRecordStore();
        }
        return result;
    }
}

import javax.microedition.rms.InvalidRecordIDException;
import javax.microedition.rms.RecordComparator;
import javax.microedition.rms.RecordEnumeration;
import javax.microedition.rms.RecordFilter;
import javax.microedition.rms.RecordListener;
import javax.microedition.rms.RecordStore;

import com.vylo.ams.SuiteStorageProbe;
import com.vylo.io.NativeFile;

// Two threads on record stores as games use them: a kept-updated
// enumeration with a filter and a comparator walked on one thread while
// another adds and deletes; a listener that opens a second store while
// another thread opens and closes the first. Both programs must finish
// (the test's timeout is the only bound) with the results below.
public class RmsThreads implements Runnable {
    static final int ROUNDS = 150;

    // Records are {key, n}: keys are unique, so a sort has one answer.
    static byte[] record(int key) {
        return new byte[] {(byte) (key >> 8), (byte) key};
    }

    static int key(byte[] r) {
        return (r[0] & 0xFF) << 8 | (r[1] & 0xFF);
    }

    static final class EvenKeys implements RecordFilter {
        public boolean matches(byte[] r) {
            return r != null && (key(r) & 1) == 0;
        }
    }

    static final class ByKeyDown implements RecordComparator {
        public int compare(byte[] a, byte[] b) {
            int d = key(b) - key(a);
            return d < 0 ? PRECEDES : d > 0 ? FOLLOWS : EQUIVALENT;
        }
    }

    public void run() {
        try {
            if (NativeFile.kind("/rms") != 2) {
                NativeFile.mkdir("/rms");
            }
            SuiteStorageProbe.runAs("s1_");
            enumerationWalkedWhileWriting();
            listenerOpeningAStore();
        } catch (Throwable t) {
            System.out.println("failed: " + t);
            t.printStackTrace();
        }
    }

    static void join(Thread t) {
        while (true) {
            try {
                t.join();
                return;
            } catch (InterruptedException e) {
                // wait on
            }
        }
    }

    static String ids(RecordEnumeration e) throws Exception {
        StringBuffer b = new StringBuffer();
        e.reset();
        while (e.hasNextElement()) {
            b.append(' ').append(e.nextRecordId());
        }
        return b.toString();
    }

    // ---------------------------------------------------------------- enumeration

    // The writer adds a record per round and deletes every third; the
    // reader walks the enumeration's records again and again meanwhile.
    static void enumerationWalkedWhileWriting() throws Exception {
        System.out.println("-- a kept-updated enumeration walked while another thread writes");
        final RecordStore rs = RecordStore.openRecordStore("walked", true);
        for (int k = 0; k < 20; k++) {
            rs.addRecord(record(k), 0, 2);
        }
        final RecordEnumeration e = rs.enumerateRecords(new EvenKeys(), new ByKeyDown(), true);
        final boolean[] writing = {true};
        final int[] walks = {0};
        final Throwable[] failure = new Throwable[2];
        Thread writer = new Thread() {
            public void run() {
                try {
                    for (int k = 20; k < 20 + ROUNDS; k++) {
                        int id = rs.addRecord(record(k), 0, 2);
                        if (k % 3 == 0) {
                            rs.deleteRecord(id - 1);
                        }
                    }
                } catch (Throwable t) {
                    failure[0] = t;
                }
                synchronized (writing) {
                    writing[0] = false;
                }
            }
        };
        Thread reader = new Thread() {
            public void run() {
                try {
                    while (true) {
                        synchronized (writing) {
                            if (!writing[0] && walks[0] > 0) {
                                return;
                            }
                        }
                        e.reset();
                        while (e.hasNextElement()) {
                            try {
                                e.nextRecord();
                            } catch (InvalidRecordIDException gone) {
                                // deleted between the look at the ids and the read
                            }
                        }
                        e.numRecords();
                        walks[0]++;
                    }
                } catch (Throwable t) {
                    failure[1] = t;
                }
            }
        };
        writer.start();
        reader.start();
        join(writer);
        join(reader);
        System.out.println("both threads finished; failures: " + failure[0] + " " + failure[1]);
        String kept = ids(e);
        String rebuilt = ids(rs.enumerateRecords(new EvenKeys(), new ByKeyDown(), false));
        System.out.println("kept ids equal a fresh enumeration's: " + kept.equals(rebuilt) + ", "
            + e.numRecords() + " records");
        e.destroy();
        rs.closeRecordStore();
        RecordStore.deleteRecordStore("walked");
    }

    // ---------------------------------------------------------------- listener

    // Each record added to "first" makes its listener add one to "second",
    // opening and closing it; another thread opens and closes "first".
    static void listenerOpeningAStore() throws Exception {
        System.out.println("-- a listener opens a second store while another thread opens and closes the first");
        final RecordStore first = RecordStore.openRecordStore("first", true);
        final Throwable[] failure = new Throwable[3];
        first.addRecordListener(new RecordListener() {
            public void recordAdded(RecordStore store, int id) {
                try {
                    RecordStore second = RecordStore.openRecordStore("second", true);
                    second.addRecord(record(id), 0, 2);
                    second.closeRecordStore();
                } catch (Throwable t) {
                    failure[2] = t;
                }
            }

            public void recordChanged(RecordStore store, int id) {
            }

            public void recordDeleted(RecordStore store, int id) {
            }
        });
        final int[] cycles = {0};
        Thread adder = new Thread() {
            public void run() {
                try {
                    for (int k = 0; k < ROUNDS; k++) {
                        first.addRecord(record(k), 0, 2);
                    }
                } catch (Throwable t) {
                    failure[0] = t;
                }
            }
        };
        Thread opener = new Thread() {
            public void run() {
                try {
                    for (int k = 0; k < ROUNDS; k++) {
                        RecordStore again = RecordStore.openRecordStore("first", false);
                        again.getNumRecords();
                        again.closeRecordStore();
                        cycles[0]++;
                    }
                } catch (Throwable t) {
                    failure[1] = t;
                }
            }
        };
        adder.start();
        opener.start();
        join(adder);
        join(opener);
        System.out.println("both threads finished; failures: " + failure[0] + " " + failure[1] + " " + failure[2]);
        RecordStore second = RecordStore.openRecordStore("second", false);
        System.out.println("first holds " + first.getNumRecords() + ", second " + second.getNumRecords()
            + ", opened and closed " + cycles[0] + " times");
        second.closeRecordStore();
        first.closeRecordStore();
    }
}

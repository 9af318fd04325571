import javax.microedition.rms.InvalidRecordIDException;
import javax.microedition.rms.RecordComparator;
import javax.microedition.rms.RecordEnumeration;
import javax.microedition.rms.RecordFilter;
import javax.microedition.rms.RecordStore;

import com.vylo.ams.SuiteStorageProbe;
import com.vylo.io.NativeFile;

// Enumerations over a store: the id snapshot in chain order (newest block
// first), both directions, a filter, a comparator, and kept up to date
// through adds, sets and deletes; destroyed ones refuse everything.
public class RmsEnumerations implements Runnable {
    static class Odd implements RecordFilter {
        public boolean matches(byte[] r) {
            return r != null && (r[0] & 1) == 1;
        }
    }

    static class ByFirstByte implements RecordComparator {
        public int compare(byte[] a, byte[] b) {
            int d = (a == null ? -1 : a[0]) - (b == null ? -1 : b[0]);
            return d < 0 ? PRECEDES : d > 0 ? FOLLOWS : EQUIVALENT;
        }
    }

    static class Throwing implements RecordFilter {
        public boolean matches(byte[] r) {
            if (r[0] == 9) {
                throw new RuntimeException("filter fails");
            }
            return true;
        }
    }

    public void run() {
        try {
            if (NativeFile.kind("/rms") != 2) {
                NativeFile.mkdir("/rms");
            }
            SuiteStorageProbe.runAs("s1_");
            RecordStore rs = RecordStore.openRecordStore("e", true);
            byte[] firsts = {5, 2, 9, 4, 7};
            for (int i = 0; i < firsts.length; i++) {
                rs.addRecord(new byte[] {firsts[i]}, 0, 1);
            }
            RecordEnumeration all = rs.enumerateRecords(null, null, false);
            show("plain", walk(all));
            all.reset();
            show("previous first", String.valueOf(all.previousRecordId()));
            try {
                all.nextRecordId();
            } catch (InvalidRecordIDException e) {
                show("next after it", e.getClass().getName());
            }
            all.reset();
            show("backwards", backwards(all));
            show("filtered", walk(rs.enumerateRecords(new Odd(), null, false)));
            show("sorted", walk(rs.enumerateRecords(null, new ByFirstByte(), false)));
            show("filter that throws on one record", walk(rs.enumerateRecords(new Throwing(), null, false)));
            RecordEnumeration kept = rs.enumerateRecords(new Odd(), new ByFirstByte(), true);
            show("kept, odd and sorted", walk(kept) + " kept " + kept.isKeptUpdated());
            int six = rs.addRecord(new byte[] {6}, 0, 1);
            int three = rs.addRecord(new byte[] {3}, 0, 1);
            show("after adding 6 and 3", kept.numRecords() + " " + walk(kept));
            rs.setRecord(three, new byte[] {11}, 0, 1);
            show("after setting 3 to 11", walk(kept));
            rs.setRecord(six, new byte[] {1}, 0, 1);
            show("a filtered-out record changed stays out", walk(kept));
            rs.deleteRecord(1);
            show("after deleting 5", kept.numRecords() + " " + walk(kept));
            kept.keepUpdated(false);
            rs.addRecord(new byte[] {13}, 0, 1);
            show("no longer kept", String.valueOf(kept.numRecords()));
            kept.rebuild();
            show("rebuilt", walk(kept));
            RecordEnumeration open = rs.enumerateRecords(null, null, false);
            rs.closeRecordStore();
            show("store closed: next, previous", open.hasNextElement() + " " + open.hasPreviousElement());
            kept.destroy();
            try {
                kept.numRecords();
            } catch (IllegalStateException e) {
                show("destroyed", e.getClass().getName() + (e.getMessage() == null ? "" : e.getMessage()));
            }
        } catch (Throwable t) {
            System.out.println("failed: " + t);
        }
    }

    static void show(String label, String value) {
        System.out.println(label + ": " + value);
    }

    // ids with the first byte of each record
    static String walk(RecordEnumeration e) throws Exception {
        e.reset();
        StringBuffer s = new StringBuffer();
        while (e.hasNextElement()) {
            int id = e.nextRecordId();
            s.append(s.length() == 0 ? "" : " ").append(id);
        }
        return "[" + s + "]";
    }

    static String backwards(RecordEnumeration e) throws Exception {
        StringBuffer s = new StringBuffer();
        while (e.hasPreviousElement()) {
            byte[] r = e.previousRecord();
            s.append(s.length() == 0 ? "" : " ").append(r[0]);
        }
        return "[" + s + "]";
    }
}

import java.util.Vector;

import javax.microedition.rms.InvalidRecordIDException;
import javax.microedition.rms.RecordStore;
import javax.microedition.rms.RecordStoreException;
import javax.microedition.rms.RecordStoreFullException;

import com.vylo.ams.SuiteStorageProbe;
import com.vylo.io.NativeFile;
import com.vylo.rms.RecordStoreFile;
import com.vylo.rms.RecordStoreImpl;

import support.Bytes;

// A store filled up to the storage quota, with free blocks inside, is closed
// when its packed copy cannot be made beside it: the close reports nothing,
// leaves no copy behind and the file as it was, and every record reads back
// after a reopen. Once a ballast store is deleted there is room again, and
// the next close packs the store.
public class RmsCloseWithoutRoom implements Runnable {
    static final int LENGTH = 500;
    static final int BALLAST = 40;
    static final int SEED = 7;
    static final int[] DELETED = {2, 5, 9};
    int added;

    public void run() {
        try {
            if (NativeFile.kind("/rms") != 2) {
                NativeFile.mkdir("/rms");
            }
            SuiteStorageProbe.runAs("s1_");
            RecordStore ballast = RecordStore.openRecordStore("ballast", true);
            for (int i = 0; i < BALLAST; i++) {
                ballast.addRecord(new byte[LENGTH], 0, LENGTH);
            }
            ballast.closeRecordStore();

            RecordStore rs = RecordStore.openRecordStore("full", true);
            try {
                for (;;) {
                    byte[] data = Bytes.pattern(added + 1, SEED, LENGTH);
                    rs.addRecord(data, 0, LENGTH);
                    added++;
                }
            } catch (RecordStoreFullException e) {
                System.out.println("filled up to the quota: " + (added > DELETED[DELETED.length - 1]));
            }
            for (int i = 0; i < DELETED.length; i++) {
                rs.deleteRecord(DELETED[i]);
            }
            String path = pathOf("full");
            int length = NativeFile.fileSize(path);
            int size = rs.getSize();
            close(rs, "close without room for the copy");
            System.out.println("file unchanged: " + (NativeFile.fileSize(path) == length) + ", copies left: "
                    + copiesLeft());
            rs = RecordStore.openRecordStore("full", false);
            check(rs, "after the reopen");
            System.out.println("size unchanged: " + (rs.getSize() == size));
            close(rs, "second close without room");

            RecordStore.deleteRecordStore("ballast");
            rs = RecordStore.openRecordStore("full", false);
            close(rs, "close with room");
            int live = (added - DELETED.length) * RecordStoreImpl.blockSize(LENGTH);
            System.out.println("packed: " + (NativeFile.fileSize(path) == 72 + 40 + live) + ", copies left: "
                    + copiesLeft());
            rs = RecordStore.openRecordStore("full", false);
            check(rs, "after packing");
            rs.closeRecordStore();
        } catch (Throwable t) {
            System.out.println("failed: " + t);
        }
    }

    static void close(RecordStore rs, String label) {
        try {
            rs.closeRecordStore();
            System.out.println(label + ": closed");
        } catch (RecordStoreException e) {
            System.out.println(label + ": " + e);
        }
    }

    static String pathOf(String name) throws Exception {
        RecordStoreFile f = new RecordStoreFile();
        f.open("/rms/s1_", name, false);
        f.close();
        return f.getPath();
    }

    static int copiesLeft() throws Exception {
        Vector entries = NativeFile.listEntries("/rms/", true);
        int copies = 0;
        for (int i = 0; i < entries.size(); i++) {
            if (!((String) entries.elementAt(i)).endsWith(".db")) {
                copies++;
            }
        }
        return copies;
    }

    void check(RecordStore rs, String label) throws Exception {
        int wrong = 0;
        for (int id = 1; id <= added; id++) {
            if (deleted(id)) {
                try {
                    rs.getRecord(id);
                    wrong++;
                } catch (InvalidRecordIDException e) {
                    // gone, as it should be
                }
            } else if (!Bytes.same(rs.getRecord(id), Bytes.pattern(id, SEED, LENGTH))) {
                wrong++;
            }
        }
        System.out.println(label + ": records " + (rs.getNumRecords() == added - DELETED.length) + ", differing "
                + wrong);
    }

    static boolean deleted(int id) {
        for (int i = 0; i < DELETED.length; i++) {
            if (DELETED[i] == id) {
                return true;
            }
        }
        return false;
    }
}

import javax.microedition.midlet.MIDlet;
import javax.microedition.rms.RecordStore;

// Each run shows what the store "scores" holds, then adds one record, so
// a run tells how many runs of this suite came before it.
public class KeeperMain extends MIDlet {
    protected void startApp() {
        try {
            RecordStore store = RecordStore.openRecordStore("scores", true);
            System.out.println("Keeper: " + store.getNumRecords() + " records");
            // No record is ever deleted: the ids run from 1 without gaps.
            for (int id = 1; id < store.getNextRecordID(); id++) {
                System.out.println("Keeper: #" + id + " " + new String(store.getRecord(id)));
            }
            byte[] b = ("run " + (store.getNumRecords() + 1)).getBytes();
            store.addRecord(b, 0, b.length);
            store.closeRecordStore();
        } catch (Exception e) {
            System.out.println("Keeper: " + e);
        }
        notifyDestroyed();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}

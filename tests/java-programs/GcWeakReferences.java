import java.lang.ref.WeakReference;

// Weak references to dropped objects are cleared by a collection, those to
// kept objects still lead to the same objects; clear() empties a reference;
// references that are themselves garbage do no harm. The stack is scanned
// conservatively, so a stray word may keep a dropped object or two alive:
// the dropped ones are counted against a threshold.
public class GcWeakReferences implements Runnable {
    static final int COUNT = 100;
    static final int MIN_CLEARED = 95;
    static final int GARBAGE_REFERENCES = 4000;

    static final class Payload {
        final int serial;
        final int[] data;

        Payload(int serial) {
            this.serial = serial;
            data = new int[16 + serial % 32];
            for (int i = 0; i < data.length; i++) {
                data[i] = serial * 1000 + i;
            }
        }

        boolean intact(int expected) {
            if (serial != expected || data.length != 16 + serial % 32) {
                return false;
            }
            for (int i = 0; i < data.length; i++) {
                if (data[i] != serial * 1000 + i) {
                    return false;
                }
            }
            return true;
        }
    }

    final Payload[] kept = new Payload[COUNT];
    final WeakReference[] toKept = new WeakReference[COUNT];
    final WeakReference[] toDropped = new WeakReference[COUNT];

    // The dropped objects live only in this frame, gone once it returns.
    void makeDropped() {
        for (int i = 0; i < COUNT; i++) {
            toDropped[i] = new WeakReference(new Payload(COUNT + i));
        }
    }

    void makeKept() {
        for (int i = 0; i < COUNT; i++) {
            kept[i] = new Payload(i);
            toKept[i] = new WeakReference(kept[i]);
        }
    }

    // Overwrites stack words the earlier calls left behind.
    static int scrubStack(int depth) {
        int[] words = new int[8];
        if (depth == 0) {
            return words.length;
        }
        return scrubStack(depth - 1) + words[depth & 7];
    }

    int keptIntact() {
        int intact = 0;
        for (int i = 0; i < COUNT; i++) {
            Object referent = toKept[i].get();
            if (referent == kept[i] && kept[i].intact(i)) {
                intact++;
            }
        }
        return intact;
    }

    int droppedCleared() {
        int cleared = 0;
        for (int i = 0; i < COUNT; i++) {
            Object referent = toDropped[i].get();
            if (referent == null) {
                cleared++;
            } else if (!((Payload) referent).intact(COUNT + i)) {
                System.out.println("dropped " + i + " damaged before it was cleared");
            }
        }
        return cleared;
    }

    // Weak references that become garbage themselves, some to live objects,
    // among other allocations.
    void makeGarbageReferences() {
        WeakReference last = null;
        for (int i = 0; i < GARBAGE_REFERENCES; i++) {
            Object referent = (i & 1) == 0 ? (Object) kept[i % COUNT] : new Payload(i);
            last = new WeakReference(referent);
            // About 12 MB of fillers: collections run while references die.
            if (i % 20 == 0) {
                int[] filler = new int[16384];
                filler[0] = i;
            }
        }
        System.out.println("last garbage reference set: " + (last != null));
    }

    public void run() {
        makeKept();
        makeDropped();
        System.out.println("before collection, kept intact: " + keptIntact());
        scrubStack(20);
        System.gc();
        System.out.println("kept intact: " + keptIntact());
        System.out.println("dropped cleared: " + (droppedCleared() >= MIN_CLEARED));

        toKept[0].clear();
        System.out.println("cleared reference answers null: " + (toKept[0].get() == null));
        System.out.println("its object is still there: " + kept[0].intact(0));
        toKept[0] = new WeakReference(kept[0]);

        makeGarbageReferences();
        scrubStack(20);
        System.gc();
        System.out.println("after garbage references, kept intact: " + keptIntact());
        System.out.println("dropped still cleared: " + (droppedCleared() >= MIN_CLEARED));
        WeakReference toNull = new WeakReference(null);
        System.gc();
        System.out.println("reference to null answers null: " + (toNull.get() == null));
    }
}

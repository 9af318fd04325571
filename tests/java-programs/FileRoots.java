import com.vylo.vm.NativeEvent;
import com.vylo.vm.NativeEventDispatcher;
import com.vylo.vm.NativeEventListener;

// The device's file-system roots as the registry of roots gets them: the
// listing of cards and the local root, card folders coming and going while
// the roots are in use, a full table, and a fresh scan after the last release.
public class FileRoots implements Runnable, NativeEventListener {
    static native int listRoots(String[][] holder, Object registry);
    static native int releaseRoots();
    static native boolean makeCard(String name);
    static native boolean removeCard(String name);
    static native void notifyDrive(int kind, String folder);

    static final int ROOTS = 201;

    private final String[] events = new String[64];
    private int received;

    public synchronized void event(int channel, int code, Object payload, int unused) {
        Object[] items = (Object[]) payload;
        events[received++] = (code == 0 ? "added " : code == 1 ? "removed " : "code " + code + " ")
                + items[0] + " at " + items[1] + (channel == ROOTS ? "" : " on " + channel);
        notifyAll();
    }

    public void request(NativeEvent event) {
    }

    // Where the events of the next step begin: taken before the step, since
    // the dispatcher may deliver some before the step is over.
    synchronized int mark() {
        return received;
    }

    // Prints the n events from the mark on, waiting up to 10 s for them.
    synchronized void expect(int mark, int n) throws InterruptedException {
        int end = mark + n;
        long deadline = System.currentTimeMillis() + 10000;
        while (received < end && System.currentTimeMillis() < deadline) {
            wait(100);
        }
        if (received < end) {
            System.out.println("  missing " + (end - received) + " event(s)");
        }
        for (int i = mark; i < received && i < end; i++) {
            System.out.println("  event: " + events[i]);
        }
    }

    static String list() {
        String[][] holder = new String[2][];
        int result = listRoots(holder, null);
        StringBuffer b = new StringBuffer("listRoots " + result + ":");
        if (holder[0] == null || holder[1] == null) {
            return b.append(holder[0] == null && holder[1] == null ? " no roots" : " one list missing").toString();
        }
        for (int i = 0; i < holder[0].length; i++) {
            b.append(" [").append(holder[0][i]).append(" -> ").append(holder[1][i]).append(']');
        }
        return b.toString();
    }

    public void run() {
        try {
            test();
        } catch (Throwable t) {
            System.out.println("unexpected " + t);
        }
        System.exit(0);
    }

    void test() throws InterruptedException {
        NativeEventDispatcher d = NativeEventDispatcher.getInstance();
        d.ensureThread();
        d.addListener(ROOTS, this);
        System.out.println("cards made: " + makeCard("Storage Card") + " " + makeCard("Other"));
        System.out.println(list());

        System.out.println("a listed card comes:");
        int mark = mark();
        makeCard("SD2");
        expect(mark, 1);
        System.out.println(list());
        System.out.println("a listed card goes:");
        mark = mark();
        removeCard("Storage Card");
        expect(mark, 1);
        System.out.println(list());
        System.out.println("a folder nobody lists, then a listed card that fills the empty slot:");
        mark = mark();
        makeCard("Unlisted");
        makeCard("Third");
        expect(mark, 1);
        System.out.println(list());

        System.out.println("notifications until the table is full:");
        mark = mark();
        for (int i = 1; i <= 8; i++) {
            notifyDrive(0, "Virtual" + i);
        }
        notifyDrive(1, "NotThere");
        notifyDrive(0, "Slashed/");
        expect(mark, 10);
        System.out.println(list());
        System.out.println("releases: " + releaseRoots() + " " + releaseRoots() + " " + releaseRoots() + " " + releaseRoots());
        System.out.println("one use left: " + list());
        System.out.println("last release: " + releaseRoots() + " " + releaseRoots());

        System.out.println("while nobody lists, a notification and a card that goes:");
        mark = mark();
        notifyDrive(0, "Late");
        removeCard("SD2");
        System.out.println(list());
        notifyDrive(0, "Check");
        expect(mark, 1);
        System.out.println("released: " + releaseRoots() + " " + releaseRoots());
    }
}

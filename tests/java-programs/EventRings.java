import com.vylo.vm.HandleRegistry;
import com.vylo.vm.NativeEvent;
import com.vylo.vm.NativeEventDispatcher;
import com.vylo.vm.NativeEventListener;
import com.vylo.vm.ThreadSync;

// Native event rings delivered to channel listeners: posters on four native
// threads, the payload shapes, listener copies and removal, requests, and a
// dispatcher queue overflowing while its thread is held up.
public class EventRings implements Runnable {
    static native void startPosters(int channel, int threads, int count);
    static native int pollPosters();
    static native void postShapes(int channel);
    static native int postMany(int channel, int n);
    static native int droppedInDrain();
    static native boolean ringHoldsRecords();

    static final int FLOOD = 900, SHAPES = 901, REMOVED = 902, GATE = 903, ANSWER = 904, THROWS = 905,
            NOBODY = 906, OVERFLOW = 907, FIRST = 908;

    // Records what arrives; the gate channel holds the dispatcher thread up.
    static class Recorder implements NativeEventListener {
        int count;
        int outOfOrder;
        int[] lastSeq = new int[4];
        Object[] payloads = new Object[8];
        ThreadSync gate;
        int entered;
        int opened;  // gate openings the main thread granted

        Recorder() {
            for (int i = 0; i < lastSeq.length; i++) {
                lastSeq[i] = -1;
            }
        }

        public void event(int channel, int code, Object payload, int unused) {
            if (gate != null) {
                entered++;
                while (opened < entered) {
                    gate.waitForSignal();
                }
            }
            if (channel == FLOOD) {
                int seq = ((int[]) payload)[0];
                if (seq <= lastSeq[code]) {
                    outOfOrder++;
                }
                lastSeq[code] = seq;
            } else if (code < payloads.length) {
                payloads[code] = payload;
            }
            if (channel >= 2000 && code != channel - 2000) {
                count += 1000;  // another channel's event
            }
            count++;
        }

        public void request(NativeEvent event) {
            if (event.getChannel() == THROWS) {
                throw new RuntimeException("no answer");
            }
            event.reply(event.getCode() * 2 + ((int[]) event.getPayload())[0]);
        }
    }

    static String describe(Object o) {
        if (o == null) {
            return "null";
        }
        if (o instanceof String) {
            StringBuffer b = new StringBuffer("\"");
            String s = (String) o;
            for (int i = 0; i < s.length(); i++) {
                char c = s.charAt(i);
                if (c < 128) {
                    b.append(c);
                } else {
                    b.append("\\u").append(Integer.toHexString(c));
                }
            }
            return b.append('"').toString();
        }
        if (o instanceof int[]) {
            int[] a = (int[]) o;
            StringBuffer b = new StringBuffer("int[" + a.length + "]{");
            for (int i = 0; i < a.length; i++) {
                b.append(i == 0 ? "" : ",").append(a[i]);
            }
            return b.append('}').toString();
        }
        Object[] a = (Object[]) o;
        StringBuffer b = new StringBuffer("Object[" + a.length + "]{");
        for (int i = 0; i < a.length; i++) {
            b.append(i == 0 ? "" : ",").append(describe(a[i]));
        }
        return b.append('}').toString();
    }

    static void settle(Recorder r, int expected) throws InterruptedException {
        for (int i = 0; i < 500 && r.count < expected; i++) {
            Thread.sleep(10);
        }
        Thread.sleep(20);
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
        Recorder first = new Recorder();  // takes listener slot 0
        d.addListener(FIRST, first);
        d.removeListener(12345);
        d.post(FIRST, 1, null);
        settle(first, 1);
        System.out.println("removing an unknown channel keeps slot 0: " + (first.count == 1));

        Recorder flood = new Recorder();
        d.addListener(FLOOD, flood);
        int posters = 4, each = 3000;
        startPosters(FLOOD, posters, each);
        int refused = -1;
        for (int i = 0; i < 3000 && (refused < 0 || flood.count + refused < posters * each); i++) {
            Thread.sleep(10);
            if (refused < 0) {
                refused = pollPosters();
            }
        }
        System.out.println("flood: accepted events all arrived once: " + (refused >= 0 && flood.count + refused == posters * each));
        System.out.println("flood: in order per poster: " + (flood.outOfOrder == 0));

        Recorder a = new Recorder(), b = new Recorder();
        d.addListener(SHAPES, a);
        d.addListener(SHAPES, b);
        postShapes(SHAPES);
        settle(a, 5);
        settle(b, 5);
        for (int code = 0; code < 5; code++) {
            System.out.println("shape " + code + ": " + describe(a.payloads[code]));
        }
        ((int[]) a.payloads[1])[0] = 99;
        System.out.println("copies of their own: " + (a.payloads[1] != b.payloads[1]) + " " + describe(b.payloads[1]));

        Recorder gate = new Recorder(), removed = new Recorder();
        gate.gate = new ThreadSync();
        d.addListener(GATE, gate);
        d.addListener(REMOVED, removed);
        d.post(GATE, 0, null);
        d.post(REMOVED, 0, new int[] {1});
        d.post(REMOVED, 1, new int[] {2});
        d.removeListener(REMOVED);
        gate.opened++;
        gate.gate.wake();
        settle(gate, 1);
        System.out.println("a removed listener's queued events: " + removed.count);

        Recorder answers = new Recorder();
        d.addListener(ANSWER, answers);
        d.addListener(THROWS, answers);
        System.out.println("request answered: " + d.callRequest(ANSWER, 20, new int[] {2}, -1));
        System.out.println("request to a throwing listener: " + d.callRequest(THROWS, 20, new int[] {2}, -1));
        System.out.println("request to no listener: " + d.callRequest(NOBODY, 20, new int[] {2}, -1));

        // Enough registrations to double the registry's table twice on the way.
        Recorder[] many = new Recorder[200];
        for (int i = 0; i < many.length; i++) {
            many[i] = new Recorder();
            d.addListener(2000 + i, many[i]);
        }
        for (int i = 0; i < many.length; i++) {
            d.post(2000 + i, i, null);
        }
        settle(many[many.length - 1], 1);
        int right = 0;
        for (int i = 0; i < many.length; i++) {
            right += many[i].count == 1 && many[i].payloads[0] == null ? 1 : 0;
        }
        System.out.println("listeners of a growing registry each got their own event: " + right);

        Recorder overflow = new Recorder();
        d.addListener(OVERFLOW, overflow);
        d.post(GATE, 0, null);
        for (int i = 0; i < 500 && gate.entered < 2; i++) {
            Thread.sleep(5);  // until the dispatcher thread waits in the gate listener
        }
        int accepted = 0;
        for (int i = 0; i < 2000 && accepted < 3000; i++) {
            accepted += postMany(OVERFLOW, 500);
            Thread.sleep(5);
        }
        for (int i = 0; i < 2000 && ringHoldsRecords(); i++) {
            Thread.sleep(5);
        }
        gate.opened++;
        gate.gate.wake();
        for (int i = 0; i < 1000 && overflow.count + HandleRegistry.droppedEvents() < accepted; i++) {
            Thread.sleep(5);
        }
        int dropped = HandleRegistry.droppedEvents();
        // 2047 wait in the queue; a record the drain was still handing on when
        // the dispatcher went on may find room.
        System.out.println("overflow: the queue stopped at its limit: " + (overflow.count == 2047 || overflow.count == 2048)
                + ", every event kept or dropped: " + (overflow.count + dropped == accepted)
                + ", none escaped: " + (droppedInDrain() == 0));
    }
}

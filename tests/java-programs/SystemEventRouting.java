import com.vylo.ams.TaskManager;
import com.vylo.vm.EventQueue;
import com.vylo.vm.SystemEventHandler;
import com.vylo.vm.SystemEventQueue;

// Event queues from Java: the ring's capacity, a signal for every post, and
// the system queue's handler thread, which consumes the END key's release,
// orientation changes and media events and forwards the rest.
public class SystemEventRouting implements Runnable {
    public void run() {
        TaskManager.eventLog = System.out;  // the task events this program routes
        capacity(false);
        capacity(true);
        signalWithCodesQueued(false);
        signalWithCodesQueued(true);
        routing();
        System.out.println("done");
    }

    private static void post(EventQueue queue, int code, boolean nativeSide) {
        if (nativeSide) {
            EventQueue.post(queue, code);
        } else {
            queue.postJava(code);
        }
    }

    private static String side(boolean nativeSide) {
        return nativeSide ? "native" : "java";
    }

    private void capacity(boolean nativeSide) {
        EventQueue queue = new EventQueue();
        for (int round = 0; round < 2; round++) {
            for (int i = 1; i <= 256; i++) {
                post(queue, round * 1000 + i, nativeSide);
            }
            int held = 0;
            int last = 0;
            for (int code = queue.poll(); code != -1; code = queue.poll()) {
                if (code != round * 1000 + held + 1) {
                    System.out.println("out of order: " + code);
                }
                held++;
                last = code;
            }
            System.out.println(side(nativeSide) + " posts, round " + round + ": held " + held + ", last " + last
                    + ", empty " + queue.isEmpty());
        }
    }

    // A reader that waits while a code is already queued (it looked before
    // the code landed) is woken by the next post.
    private void signalWithCodesQueued(boolean nativeSide) {
        final EventQueue queue = new EventQueue();
        queue.postJava(1);
        queue.waitForSignal();  // takes the first post's signal
        final boolean[] woken = new boolean[1];
        Thread reader = new Thread(new Runnable() {
            public void run() {
                woken[0] = queue.waitTimed(2000 * 1000);
            }
        });
        reader.start();
        pause(20);
        post(queue, 2, nativeSide);
        join(reader);
        System.out.println(side(nativeSide) + " post into a queue holding a code wakes its reader: " + woken[0]);
    }

    private void routing() {
        EventQueue display = new EventQueue();
        SystemEventHandler handler = SystemEventQueue.ownerQueue(this);
        int threads = Thread.activeCount();
        SystemEventQueue.startOwner(this);
        System.out.println("handler thread started: " + (Thread.activeCount() == threads + 1));
        System.out.println("nothing forwarded yet: " + !display.waitForEvent(20 * 1000));
        SystemEventQueue.setForward(handler, display);
        int end = EventQueue.getKeyCode(null, 107);
        EventQueue.postKeyDown(end);
        EventQueue.postKeyUp(end);
        EventQueue.postKeyUp(53);
        EventQueue.postRaw(0x2069);
        EventQueue.postRaw(0x4069);
        EventQueue.postRaw(0x59);
        EventQueue.postChannelEvent(3, 0x15, 0x123456);
        EventQueue.postKind(9, 0x206);
        EventQueue.postKind(12, 'A');
        EventQueue.postPenDown(1, 100, 200);
        EventQueue.postPointer(0x2001, 5);
        int[] forwarded = new int[7];
        int count = 0;
        while (count < forwarded.length && display.waitForEvent(2000 * 1000)) {
            forwarded[count++] = display.poll();
        }
        for (int i = 0; i < count; i++) {
            System.out.println("forwarded kind " + (forwarded[i] & 15) + ": 0x" + Integer.toHexString(forwarded[i]));
        }
        System.out.println("END key-down forwarded as " + (forwarded[0] >> 4) + ", END key " + end);

        SystemEventQueue.stopOwner(this);
        for (int i = 0; i < 100 && Thread.activeCount() > threads; i++) {
            pause(5);
        }
        System.out.println("stop code ends the handler thread: " + (Thread.activeCount() == threads));
        EventQueue.postKeyDown(1);
        System.out.println("nothing forwarded after the stop: " + !display.waitForEvent(50 * 1000));
        SystemEventQueue.startOwner(this);
        EventQueue.postRaw(0x3069);
        EventQueue.postKeyDown(2);
        int[] later = new int[2];
        count = 0;
        while (count < later.length && display.waitForEvent(2000 * 1000)) {
            later[count++] = display.poll();
        }
        for (int i = 0; i < count; i++) {
            System.out.println("after a restart forwarded: 0x" + Integer.toHexString(later[i]));
        }
        SystemEventQueue.stopOwner(this);
        SystemEventQueue.startOwner(this);
        EventQueue.postKeyDown(3);
        System.out.println("a start right after a stop forwards: 0x" + (display.waitForEvent(2000 * 1000)
                ? Integer.toHexString(display.poll()) : "nothing"));
        System.out.println("one handler thread: " + (Thread.activeCount() == threads + 1));
        SystemEventQueue.stopOwner(this);
    }

    private static void pause(int millis) {
        try {
            Thread.sleep(millis);
        } catch (InterruptedException e) {
            System.out.println("interrupted");
        }
    }

    private static void join(Thread t) {
        try {
            t.join();
        } catch (InterruptedException e) {
            System.out.println("interrupted");
        }
    }
}

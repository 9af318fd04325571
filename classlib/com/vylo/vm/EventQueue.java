package com.vylo.vm;

// A ring of 255 int event codes with the signal its reader waits on. The
// system queue takes the main window's codes, posted by the UI thread
// through the ring's address; display event loops own queues of their own.
// The kernel reads these fields by offset. A full queue drops new codes.
public class EventQueue extends ThreadSync {
    private static final int END_KEY_NUMBER = 107;

    private int[] ring;
    private int ringAddress;
    private int write;
    private int read;

    public EventQueue() {
        init();
    }

    // Allocates the ring: pinned, with its address kept, when this queue is.
    private native void init();

    // The pinned system queue, made the kernel's; the caller keeps it.
    static native EventQueue createSystem();

    // The kernel's system queue, null before the first start.
    static native EventQueue system();

    // Native-side post: drops the code when queue is null.
    public static native void post(EventQueue queue, int code);

    // Post to the system queue (what the host's posts end in).
    public static native void postNative(int code);

    public void postJava(int code) {
        int w = write;
        int next = (w + 1) & 255;
        if (next == read) {
            return;
        }
        ring[w] = code;
        write = next;
        wake();
    }

    // The next code, or -1 when the queue is empty.
    public native int poll();

    public native boolean isEmpty();

    // True when a code is there, at once or within micros (0: without limit).
    public native boolean waitForEvent(long micros);

    // Makes the system queue for the handler and gives the handler the END key's code.
    static void startSystem(SystemEventHandler handler, Object owner) {
        SystemEventQueue.create(handler);
        handler.setEndKeyCode(getKeyCode(owner, END_KEY_NUMBER));
    }

    // The key code of a game action (1-12) or a named key (100-108), 0 for none.
    public static native int getKeyCode(Object toolkit, int keyNumber);

    public static void postKeyDown(int keyCode) {
        postNative(keyCode << 4 | 3);
    }

    public static void postKeyUp(int keyCode) {
        postNative(keyCode << 4 | 4);
    }

    public static void postChannelEvent(int channel, int subChannel, int value) {
        postNative((channel & 15) << 28 | (subChannel & 15) << 24 | (value & 0xfffff) << 4 | 8);
    }

    // Kinds 10 to 15 only; others are ignored.
    public static void postKind(int kind, int value) {
        if (kind >= 10 && kind <= 15) {
            postNative(value << 4 | kind);
        }
    }

    public static void postPointer(int x, int y) {
        postNative(position(0, x, y, 0));
    }

    public static void postPenDown(int button, int x, int y) {
        postNative(position(1, x, y, button));
    }

    public static void postPenUp(int button, int x, int y) {
        postNative(position(2, x, y, button));
    }

    public static void postRaw(int code) {
        postNative(code);
    }

    private static int position(int kind, int x, int y, int button) {
        return (x & 0x1fff) << 19 | (y & 0x1fff) << 6 | (button & 3) << 4 | kind;
    }
}

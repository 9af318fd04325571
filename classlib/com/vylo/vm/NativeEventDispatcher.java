package com.vylo.vm;

// Hands channel events to their listeners, one at a time, on its own thread.
// Events wait in a ring of 16 slots, doubled when full up to 2048; a
// synchronous request waits in a request slot for NativeEvent.reply. The
// queue, the listener tables, the registry and the request slots change
// under this object's lock; listeners run outside it.
public final class NativeEventDispatcher implements Runnable, NativeEventDrain {
    private static final int MAX_QUEUE = 2048;

    private static NativeEventDispatcher instance;

    // Request slots, parallel; made on the first request.
    private static ThreadSync[] requesters;
    private static Object[] results;
    private static int[] answers;
    private static boolean[] done;
    private static int slotsInUse;

    private NativeEventListener[] listeners;
    private HandleEntry[] entries;
    private int listenerCount;
    private Object[] queue;
    private int write;
    private int read;
    private ThreadSync sync;
    private byte waiting;
    private Thread thread;
    private byte running;

    private NativeEventDispatcher() {
        listeners = new NativeEventListener[16];
        entries = new HandleEntry[16];
        queue = new Object[16];
        sync = new ThreadSync();
        running = 1;
    }

    // Native events reach the listeners from now on.
    private static native void installDrain(NativeEventDrain drain);

    public static NativeEventDispatcher getInstance() {
        if (instance == null) {
            instance = new NativeEventDispatcher();
            installDrain(instance);
        }
        return instance;
    }

    public void ensureThread() {
        if (thread == null) {
            thread = new Thread(this);
            thread.start();
        }
    }

    public synchronized void addListener(int channel, NativeEventListener listener) {
        int slot = 0;
        while (slot < listeners.length && listeners[slot] != null) {
            slot++;
        }
        if (slot == listeners.length) {
            NativeEventListener[] l = new NativeEventListener[slot * 2];
            HandleEntry[] e = new HandleEntry[slot * 2];
            System.arraycopy(listeners, 0, l, 0, slot);
            System.arraycopy(entries, 0, e, 0, slot);
            listeners = l;
            entries = e;
        }
        HandleEntry entry = new HandleEntry();
        HandleRegistry.register(entry, channel, slot);
        listeners[slot] = listener;
        entries[slot] = entry;
        listenerCount++;
    }

    public synchronized void removeListener(int channel) {
        int slot = HandleRegistry.unregister(channel);
        if (slot < 0) {
            return;
        }
        listeners[slot] = null;
        entries[slot] = null;
        listenerCount--;
    }

    public void dispatchFromNative(int channel, int code, Object payload) {
        HandleRegistry.dispatchFromNative(0, channel, code, payload);
    }

    public void post(int channel, int code, Object payload) {
        HandleRegistry.post(channel, 0, code, payload);
    }

    // Asks the channel's newest listener and waits for its answer; 0 when
    // the request failed, the listener threw, or nobody listens.
    public int callRequest(int channel, int code, Object payload, int initialResult) {
        int slot = -1;
        try {
            ThreadSync requester = new ThreadSync();
            Object copy = HandleRegistry.copy(payload);
            synchronized (this) {
                HandleEntry target = HandleRegistry.first(channel);
                if (target == null) {
                    return 0;
                }
                slot = takeSlot(requester, initialResult);
                enqueue(new NativeEvent(code, copy, target, slot));
            }
            while (!done[slot]) {
                requester.waitForSignal();
            }
            Object result;
            int answer;
            synchronized (this) {
                result = results[slot];
                answer = answers[slot];
                freeSlot(slot);
                slot = -1;
            }
            if (result instanceof Throwable) {
                throw (Throwable) result;
            }
            return answer;
        } catch (Throwable t) {
            if (slot >= 0) {
                synchronized (this) {
                    freeSlot(slot);
                }
            }
            return 0;
        }
    }

    static void complete(int slot, Throwable failure, int value) {
        synchronized (getInstance()) {
            completeSlot(slot, failure, value);
        }
    }

    private static void completeSlot(int slot, Throwable failure, int value) {
        if (requesters == null || slot < 0 || slot >= requesters.length || requesters[slot] == null) {
            return;  // the requester is gone
        }
        done[slot] = true;
        results[slot] = failure;
        answers[slot] = value;
        requesters[slot].wakeWithValue(value);
    }

    private static int takeSlot(ThreadSync requester, int initialResult) {
        if (requesters == null) {
            requesters = new ThreadSync[8];
            results = new Object[8];
            answers = new int[8];
            done = new boolean[8];
        }
        int slot = 0;
        while (slot < requesters.length && requesters[slot] != null) {
            slot++;
        }
        if (slot == requesters.length) {
            ThreadSync[] r = new ThreadSync[slot * 2];
            Object[] o = new Object[slot * 2];
            int[] a = new int[slot * 2];
            boolean[] d = new boolean[slot * 2];
            System.arraycopy(requesters, 0, r, 0, slot);
            System.arraycopy(results, 0, o, 0, slot);
            System.arraycopy(answers, 0, a, 0, slot);
            System.arraycopy(done, 0, d, 0, slot);
            requesters = r;
            results = o;
            answers = a;
            done = d;
        }
        requesters[slot] = requester;
        results[slot] = null;
        answers[slot] = initialResult;
        done[slot] = false;
        slotsInUse++;
        return slot;
    }

    private static void freeSlot(int slot) {
        requesters[slot] = null;
        results[slot] = null;
        slotsInUse--;
    }

    // java.lang.Error when the queue would need more than 2048 slots.
    synchronized void enqueue(NativeEvent event) {
        int length = queue.length;
        if ((write + 1) % length == read) {
            if (length * 2 > MAX_QUEUE) {
                throw new Error();
            }
            Object[] grown = new Object[length * 2];
            System.arraycopy(queue, 0, grown, 0, length);
            if (write < read) {
                // the wrapped part goes behind the old end
                System.arraycopy(queue, 0, grown, length, write);
                for (int i = 0; i < write; i++) {
                    grown[i] = null;
                }
                write += length;
            }
            queue = grown;
            length *= 2;
        }
        queue[write] = event;
        write = (write + 1) % length;
        if (waiting != 0) {
            sync.wake();
        }
    }

    public void run() {
        while (running != 0) {
            NativeEvent event = null;
            synchronized (this) {
                if (read == write) {
                    waiting = 1;  // an enqueue from now on wakes us
                } else {
                    event = (NativeEvent) queue[read];
                    queue[read] = null;
                    read = (read + 1) % queue.length;
                }
            }
            if (event == null) {
                sync.waitForSignal();
                waiting = 0;
                continue;
            }
            deliver(event);
        }
    }

    private void deliver(NativeEvent event) {
        HandleEntry entry = event.entry;
        int slot = entry.slot;
        boolean request = event.isRequest != 0;
        NativeEventListener listener = null;
        synchronized (this) {
            if (slot >= 0 && slot < entries.length && entries[slot] == entry) {
                listener = listeners[slot];
            }
        }
        if (listener == null) {
            if (request) {
                event.reply(0);  // its listener went away meanwhile
            }
            return;
        }
        try {
            if (request) {
                listener.request(event);
            } else {
                listener.event(entry.channel, event.code, event.payload, 0);
            }
        } catch (Throwable t) {
            if (request) {
                event.replyThrowable(t);
            }
        }
    }
}

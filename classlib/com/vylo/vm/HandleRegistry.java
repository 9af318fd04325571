package com.vylo.vm;

// Which listener slots listen on which channel: a hash table of HandleEntry
// chains by channel AND mask, newest registration first in its bucket. Made
// on first registration; changed and read under the dispatcher's lock, since
// the host's drain may be switched out in the middle like any Java thread.
public final class HandleRegistry {
    private static HandleEntry[] buckets;
    private static int mask;
    private static int count;  // registrations made; removals do not lower it
    private static int dropped;

    private HandleRegistry() {
    }

    // From the host's drain of the native rings. Nothing may escape: an event
    // the dispatcher cannot take (its queue is at its limit, the heap is
    // full) is dropped and counted.
    public static void dispatchFromNative(int a, int channel, int code, Object payload) {
        deliver(channel, code, payload, true);
    }

    public static void post(int channel, int zero, int code, Object payload) {
        deliver(channel, code, payload, false);
    }

    // Events from the native rings that no listener got.
    public static int droppedEvents() {
        return dropped;
    }

    public static void register(HandleEntry entry, int channel, int slot) {
        count++;
        int b = bucketForRegistration(channel);
        entry.channel = channel;
        entry.slot = slot;
        entry.next = buckets[b];
        buckets[b] = entry;
    }

    // Unlinks the first entry of the channel; its listener slot, or -1
    // when the channel has none (0 is a slot like any other).
    public static int unregister(int channel) {
        if (buckets == null) {
            return -1;
        }
        int b = channel & mask;
        HandleEntry previous = null;
        for (HandleEntry e = buckets[b]; e != null; e = e.next) {
            if (e.channel == channel) {
                if (previous == null) {
                    buckets[b] = e.next;
                } else {
                    previous.next = e.next;
                }
                e.next = null;
                return e.slot;
            }
            previous = e;
        }
        return -1;
    }

    // The first (newest) entry of the channel, or null.
    static HandleEntry first(int channel) {
        if (buckets == null) {
            return null;
        }
        for (HandleEntry e = buckets[channel & mask]; e != null; e = e.next) {
            if (e.channel == channel) {
                return e;
            }
        }
        return null;
    }

    private static void deliver(int channel, int code, Object payload, boolean fromNative) {
        if (buckets == null) {
            return;
        }
        NativeEventDispatcher dispatcher = NativeEventDispatcher.getInstance();
        synchronized (dispatcher) {
            for (HandleEntry e = buckets[channel & mask]; e != null; e = e.next) {
                if (e.channel != channel) {
                    continue;
                }
                if (!fromNative) {
                    dispatcher.enqueue(new NativeEvent(code, copy(payload), e, -1));
                    continue;
                }
                try {
                    dispatcher.enqueue(new NativeEvent(code, copy(payload), e, -1));
                } catch (Throwable t) {
                    dropped++;
                }
            }
        }
    }

    // Each listener gets its own payload: null, a String, an int[] or an
    // Object[] of these.
    static Object copy(Object payload) {
        if (payload instanceof int[]) {
            int[] source = (int[]) payload;
            int[] copy = new int[source.length];
            System.arraycopy(source, 0, copy, 0, source.length);
            return copy;
        }
        if (payload instanceof Object[]) {
            Object[] source = (Object[]) payload;
            Object[] copy = new Object[source.length];
            for (int i = 0; i < source.length; i++) {
                copy[i] = copy(source[i]);
            }
            return copy;
        }
        if (payload instanceof String) {
            return new String((String) payload);
        }
        return payload;
    }

    // Makes the table of 16 at first and doubles it once there are five
    // registrations per bucket.
    private static int bucketForRegistration(int channel) {
        if (buckets == null) {
            buckets = new HandleEntry[16];
            mask = 15;
        } else if (count / buckets.length >= 5) {
            HandleEntry[] old = buckets;
            HandleEntry[] table = new HandleEntry[old.length * 2];
            int m = table.length - 1;
            for (int i = 0; i < old.length; i++) {
                HandleEntry e = old[i];
                while (e != null) {
                    HandleEntry next = e.next;
                    int b = e.channel & m;
                    e.next = table[b];
                    table[b] = e;
                    e = next;
                }
            }
            buckets = table;
            mask = m;
        }
        return channel & mask;
    }
}

package com.vylo.midp.lcdui;

import java.util.Enumeration;
import java.util.NoSuchElementException;

// Native ids to their Java objects, without locking. The bucket is taken
// from the high bits of key * 0x6AC593A3, so the address-like ids, whose
// low bits repeat, still spread. Entries are never removed one by one.
public final class IntHashtable {
    private static final int MULTIPLIER = 0x6AC593A3;

    Entry[] table;
    int count;
    int threshold;
    int shift;  // 32 - log2(table.length)

    static final class Entry {
        final int key;
        Object value;
        Entry next;

        Entry(int key, Object value, Entry next) {
            this.key = key;
            this.value = value;
            this.next = next;
        }
    }

    // Walks the buckets from the last to the first, each chain from its head.
    static final class ValueEnumeration implements Enumeration {
        private int index;
        private final Entry[] table;
        private Entry entry;

        ValueEnumeration(Entry[] table) {
            this.table = table;
            this.index = table.length;
        }

        public boolean hasMoreElements() {
            while (entry == null && index > 0) {
                entry = table[--index];
            }
            return entry != null;
        }

        public Object nextElement() {
            if (!hasMoreElements()) {
                throw new NoSuchElementException();
            }
            Entry e = entry;
            entry = e.next;
            return e.value;
        }
    }

    public IntHashtable(int capacity) {
        if (capacity < 0) {
            throw new IllegalArgumentException();
        }
        threshold = (3 * capacity) >> 2;
        int rest = capacity > 0 ? capacity - 1 : 0;
        int bits = 1;
        while ((rest >>> bits) != 0) {
            bits++;
        }
        table = new Entry[1 << bits];
        shift = 32 - bits;
    }

    private int bucketOf(int key) {
        return (key * MULTIPLIER) >>> shift;
    }

    public Object get(int key) {
        for (Entry e = table[bucketOf(key)]; e != null; e = e.next) {
            if (e.key == key) {
                return e.value;
            }
        }
        return null;
    }

    public Object put(int key, Object value) {
        if (value == null) {
            throw new NullPointerException();
        }
        int bucket = bucketOf(key);
        for (Entry e = table[bucket]; e != null; e = e.next) {
            if (e.key == key) {
                Object old = e.value;
                e.value = value;
                return old;
            }
        }
        if (count >= threshold) {
            rehash();
            return put(key, value);
        }
        table[bucket] = new Entry(key, value, table[bucket]);
        count++;
        return null;
    }

    void rehash() {
        Entry[] old = table;
        Entry[] grown = new Entry[old.length * 2];
        threshold = (3 * grown.length) >> 2;
        shift--;
        table = grown;
        for (int i = old.length - 1; i >= 0; i--) {
            Entry e = old[i];
            while (e != null) {
                Entry next = e.next;
                int bucket = bucketOf(e.key);
                e.next = grown[bucket];
                grown[bucket] = e;
                e = next;
            }
        }
    }

    public void clear() {
        for (int i = table.length - 1; i >= 0; i--) {
            table[i] = null;
        }
        count = 0;
    }

    public int[] keys() {
        int[] keys = new int[count];
        int n = 0;
        for (int i = table.length - 1; i >= 0; i--) {
            for (Entry e = table[i]; e != null; e = e.next) {
                keys[n++] = e.key;
            }
        }
        return keys;
    }

    public Enumeration elements() {
        return new ValueEnumeration(table);
    }

    public String toString() {
        StringBuffer b = new StringBuffer(16);
        b.append('{');
        boolean first = true;
        for (int i = table.length - 1; i >= 0; i--) {
            for (Entry e = table[i]; e != null; e = e.next) {
                if (!first) {
                    b.append(", ");
                }
                first = false;
                b.append(e.key).append('=').append(String.valueOf(e.value));
            }
        }
        return b.append('}').toString();
    }
}

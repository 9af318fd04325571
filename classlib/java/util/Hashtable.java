package java.util;

import com.vylo.util.HashtableEntry;
import com.vylo.util.HashtableEnumerator;

// Keys to values in a power-of-two bucket array. The bucket of a hash is
// the top bits of its product with an odd constant, so keys whose hash
// codes differ only in high or only in low bits still spread.
public class Hashtable {
    private static final int MULTIPLIER = 0x6AC593A3;

    private HashtableEntry[] table;
    private int count;
    private int threshold;
    private int shift;

    public Hashtable(int initialCapacity) {
        if (initialCapacity < 0) {
            throw new IllegalArgumentException();
        }
        int bits = 1;
        while (bits < 30 && (1 << bits) < initialCapacity) {
            bits++;
        }
        table = new HashtableEntry[1 << bits];
        shift = 32 - bits;
        threshold = (3 * initialCapacity) >> 2;
    }

    public Hashtable() {
        this(16);
    }

    public int size() {
        return count;
    }

    public boolean isEmpty() {
        return count == 0;
    }

    public synchronized Enumeration keys() {
        return new HashtableEnumerator(table, true);
    }

    public synchronized Enumeration elements() {
        return new HashtableEnumerator(table, false);
    }

    private int bucket(int hash) {
        return (hash * MULTIPLIER) >>> shift;
    }

    private HashtableEntry find(Object key) {
        int hash = key.hashCode();
        for (HashtableEntry e = table[bucket(hash)]; e != null; e = e.next) {
            if (e.hash == hash && e.key.equals(key)) {
                return e;
            }
        }
        return null;
    }

    public synchronized boolean contains(Object value) {
        if (value == null) {
            throw new NullPointerException();
        }
        for (int i = table.length - 1; i >= 0; i--) {
            for (HashtableEntry e = table[i]; e != null; e = e.next) {
                if (e.value.equals(value)) {
                    return true;
                }
            }
        }
        return false;
    }

    public synchronized boolean containsKey(Object key) {
        return find(key) != null;
    }

    // find and bucket written out: the most frequent call does not pay two more.
    public synchronized Object get(Object key) {
        int hash = key.hashCode();
        for (HashtableEntry e = table[(hash * MULTIPLIER) >>> shift]; e != null; e = e.next) {
            if (e.hash == hash && e.key.equals(key)) {
                return e.value;
            }
        }
        return null;
    }

    // Twice the buckets; the old ones are emptied from the last to the first,
    // each chain in order, every entry pushed on its new bucket. Not
    // synchronized: put calls it holding the lock, and entering the lock
    // again would turn it into a full monitor for the table's whole life.
    protected void rehash() {
        HashtableEntry[] old = table;
        table = new HashtableEntry[old.length * 2];
        threshold = (3 * table.length) >> 2;
        shift--;
        for (int i = old.length - 1; i >= 0; i--) {
            HashtableEntry e = old[i];
            while (e != null) {
                HashtableEntry next = e.next;
                int b = bucket(e.hash);
                e.next = table[b];
                table[b] = e;
                e = next;
            }
        }
    }

    public synchronized Object put(Object key, Object value) {
        if (value == null) {
            throw new NullPointerException();
        }
        while (true) {
            HashtableEntry e = find(key);
            if (e != null) {
                Object old = e.value;
                e.value = value;
                return old;
            }
            if (count >= threshold) {
                rehash();
                continue;
            }
            int hash = key.hashCode();
            int b = bucket(hash);
            table[b] = new HashtableEntry(hash, key, value, table[b]);
            count++;
            return null;
        }
    }

    public synchronized Object remove(Object key) {
        int hash = key.hashCode();
        int b = bucket(hash);
        HashtableEntry previous = null;
        for (HashtableEntry e = table[b]; e != null; e = e.next) {
            if (e.hash == hash && e.key.equals(key)) {
                if (previous == null) {
                    table[b] = e.next;
                } else {
                    previous.next = e.next;
                }
                count--;
                return e.value;
            }
            previous = e;
        }
        return null;
    }

    public synchronized void clear() {
        for (int i = 0; i < table.length; i++) {
            table[i] = null;
        }
        count = 0;
    }

    public synchronized String toString() {
        StringBuffer out = new StringBuffer(16);
        out.append('{');
        boolean first = true;
        for (int i = 0; i < table.length; i++) {
            for (HashtableEntry e = table[i]; e != null; e = e.next) {
                if (!first) {
                    out.append(", ");
                }
                first = false;
                out.append(String.valueOf(e.key)).append('=').append(String.valueOf(e.value));
            }
        }
        return out.append('}').toString();
    }
}

package com.vylo.util;

import java.util.Enumeration;
import java.util.NoSuchElementException;

// The keys or values of a hash table, from the last bucket to the first.
// It keeps the bucket array it started with and takes no lock; entries moved
// by a later rehash are followed along their new chains.
public final class HashtableEnumerator implements Enumeration {
    private final boolean keys;
    private int index;
    private final HashtableEntry[] table;
    private HashtableEntry entry;

    public HashtableEnumerator(HashtableEntry[] table, boolean keys) {
        this.keys = keys;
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
        HashtableEntry e = entry;
        entry = e.next;
        return keys ? e.key : e.value;
    }
}

package com.vylo.util;

// One key of a hash table, chained to the next key of its bucket.
public final class HashtableEntry {
    public int hash;
    public Object key;
    public Object value;
    public HashtableEntry next;

    public HashtableEntry(int hash, Object key, Object value, HashtableEntry next) {
        this.hash = hash;
        this.key = key;
        this.value = value;
        this.next = next;
    }
}

package com.vylo.pim;

import javax.microedition.pim.PIMItem;

// Binary values: each value is its own copy of the range it was given.
public final class BinaryFieldValues extends PIMFieldValues {
    byte[][] values;

    public BinaryFieldValues(int field, int maxValues) {
        super(field, PIMItem.BINARY, maxValues);
        values = new byte[attributes.length][];
    }

    private static byte[] copyOf(byte[] value, int offset, int length) {
        byte[] copy = new byte[length];
        System.arraycopy(value, offset, copy, 0, length);
        return copy;
    }

    public void add(int attributes, byte[] value, int offset, int length) {
        checkNotNull(value);
        checkNotFull();
        int capacity = capacityForAdd();
        if (capacity >= 0) {
            growAttributes(capacity);
            byte[][] grown = new byte[capacity][];
            System.arraycopy(values, 0, grown, 0, count);
            values = grown;
        }
        values[count] = copyOf(value, offset, length);
        this.attributes[count] = attributes;
        count++;
    }

    public void set(int index, int attributes, byte[] value, int offset, int length) {
        checkIndex(index);
        values[index] = copyOf(value, offset, length);
        this.attributes[index] = attributes;
    }

    // The stored array itself: callers share it with the item.
    public byte[] get(int index) {
        checkIndex(index);
        return values[index];
    }

    public void remove(int index) {
        checkIndex(index);
        removeAttribute(index);
        System.arraycopy(values, index + 1, values, index, count - index - 1);
        values[--count] = null;
    }

    public boolean matches(PIMFieldValues other) {
        return matchesByPosition(other);
    }

    boolean sameValue(int index, PIMFieldValues other, int otherIndex) {
        byte[] a = values[index];
        byte[] b = ((BinaryFieldValues) other).values[otherIndex];
        if (a.length != b.length) {
            return false;
        }
        for (int i = 0; i < a.length; i++) {
            if (a[i] != b[i]) {
                return false;
            }
        }
        return true;
    }
}

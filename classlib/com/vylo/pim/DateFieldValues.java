package com.vylo.pim;

import javax.microedition.pim.PIMItem;

// Date values in milliseconds.
public final class DateFieldValues extends PlainFieldValues {
    long[] values;

    public DateFieldValues(int field, int maxValues) {
        super(field, PIMItem.DATE, maxValues);
        values = new long[attributes.length];
    }

    public void add(int attributes, long value) {
        int slot = addSlot(attributes);
        values[slot] = value;
    }

    public void set(int index, int attributes, long value) {
        values[setSlot(index, attributes)] = value;
    }

    public long get(int index) {
        checkIndex(index);
        return values[index];
    }

    boolean sameValue(int index, PIMFieldValues other, int otherIndex) {
        return values[index] == ((DateFieldValues) other).values[otherIndex];
    }

    Object valueArray() {
        return values;
    }

    Object newValueArray(int length) {
        return new long[length];
    }

    void setValueArray(Object grown) {
        values = (long[]) grown;
    }
}

package com.vylo.pim;

import javax.microedition.pim.PIMItem;

// Date values in milliseconds: removal leaves the freed slot as it was.
public final class DateFieldValues extends PIMFieldValues {
    long[] values;

    public DateFieldValues(int field, int maxValues) {
        super(field, PIMItem.DATE, maxValues);
        values = new long[attributes.length];
    }

    public void add(int attributes, long value) {
        checkNotFull();
        int capacity = capacityForAdd();
        if (capacity >= 0) {
            growAttributes(capacity);
            long[] grown = new long[capacity];
            System.arraycopy(values, 0, grown, 0, count);
            values = grown;
        }
        values[count] = value;
        this.attributes[count] = attributes;
        count++;
    }

    public void set(int index, int attributes, long value) {
        checkIndex(index);
        values[index] = value;
        this.attributes[index] = attributes;
    }

    public long get(int index) {
        checkIndex(index);
        return values[index];
    }

    public void remove(int index) {
        checkIndex(index);
        removeAttribute(index);
        System.arraycopy(values, index + 1, values, index, count - index - 1);
        count--;
    }

    public boolean matches(PIMFieldValues other) {
        return matchesByPosition(other);
    }

    boolean sameValue(int index, PIMFieldValues other, int otherIndex) {
        return values[index] == ((DateFieldValues) other).values[otherIndex];
    }
}

package com.vylo.pim;

import javax.microedition.pim.PIMItem;

// Boolean values: removal leaves the freed slot as it was.
public final class BooleanFieldValues extends PIMFieldValues {
    boolean[] values;

    public BooleanFieldValues(int field, int maxValues) {
        super(field, PIMItem.BOOLEAN, maxValues);
        values = new boolean[attributes.length];
    }

    public void add(int attributes, boolean value) {
        checkNotFull();
        int capacity = capacityForAdd();
        if (capacity >= 0) {
            growAttributes(capacity);
            boolean[] grown = new boolean[capacity];
            System.arraycopy(values, 0, grown, 0, count);
            values = grown;
        }
        values[count] = value;
        this.attributes[count] = attributes;
        count++;
    }

    public void set(int index, int attributes, boolean value) {
        checkIndex(index);
        values[index] = value;
        this.attributes[index] = attributes;
    }

    public boolean get(int index) {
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
        return values[index] == ((BooleanFieldValues) other).values[otherIndex];
    }
}

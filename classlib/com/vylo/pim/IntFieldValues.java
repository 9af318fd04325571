package com.vylo.pim;

import javax.microedition.pim.PIMItem;

// Int values: removal leaves the freed slot as it was.
public final class IntFieldValues extends PIMFieldValues {
    int[] values;

    public IntFieldValues(int field, int maxValues) {
        super(field, PIMItem.INT, maxValues);
        values = new int[attributes.length];
    }

    public void add(int attributes, int value) {
        checkNotFull();
        int capacity = capacityForAdd();
        if (capacity >= 0) {
            growAttributes(capacity);
            int[] grown = new int[capacity];
            System.arraycopy(values, 0, grown, 0, count);
            values = grown;
        }
        values[count] = value;
        this.attributes[count] = attributes;
        count++;
    }

    public void set(int index, int attributes, int value) {
        checkIndex(index);
        values[index] = value;
        this.attributes[index] = attributes;
    }

    public int get(int index) {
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
        return values[index] == ((IntFieldValues) other).values[otherIndex];
    }
}

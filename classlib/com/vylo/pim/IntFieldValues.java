package com.vylo.pim;

import javax.microedition.pim.PIMItem;

// Int values.
public final class IntFieldValues extends PlainFieldValues {
    int[] values;

    public IntFieldValues(int field, int maxValues) {
        super(field, PIMItem.INT, maxValues);
        values = new int[attributes.length];
    }

    public void add(int attributes, int value) {
        int slot = addSlot(attributes);
        values[slot] = value;
    }

    public void set(int index, int attributes, int value) {
        values[setSlot(index, attributes)] = value;
    }

    public int get(int index) {
        checkIndex(index);
        return values[index];
    }

    boolean sameValue(int index, PIMFieldValues other, int otherIndex) {
        return values[index] == ((IntFieldValues) other).values[otherIndex];
    }

    Object valueArray() {
        return values;
    }

    Object newValueArray(int length) {
        return new int[length];
    }

    void setValueArray(Object grown) {
        values = (int[]) grown;
    }
}

package com.vylo.pim;

import javax.microedition.pim.PIMItem;

// Boolean values.
public final class BooleanFieldValues extends PlainFieldValues {
    boolean[] values;

    public BooleanFieldValues(int field, int maxValues) {
        super(field, PIMItem.BOOLEAN, maxValues);
        values = new boolean[attributes.length];
    }

    public void add(int attributes, boolean value) {
        int slot = addSlot(attributes);
        values[slot] = value;
    }

    public void set(int index, int attributes, boolean value) {
        values[setSlot(index, attributes)] = value;
    }

    public boolean get(int index) {
        checkIndex(index);
        return values[index];
    }

    boolean sameValue(int index, PIMFieldValues other, int otherIndex) {
        return values[index] == ((BooleanFieldValues) other).values[otherIndex];
    }

    Object valueArray() {
        return values;
    }

    Object newValueArray(int length) {
        return new boolean[length];
    }

    void setValueArray(Object grown) {
        values = (boolean[]) grown;
    }
}

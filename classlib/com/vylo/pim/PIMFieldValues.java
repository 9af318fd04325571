package com.vylo.pim;

import javax.microedition.pim.FieldFullException;

// The values of one field of an item: one attribute word per value, the
// field's limit and the index and fullness checks. A subclass per data type
// keeps the values in a typed array as long as the attribute array.
public abstract class PIMFieldValues {
    // The commit native reads these by their offsets: keep the order.
    int field;
    int dataType;
    int maxValues;
    int count;
    int[] attributes;

    // Capacity grows by this many values at a time, up to maxValues.
    static final int GROWTH = 16;

    PIMFieldValues(int field, int dataType, int maxValues) {
        this.field = field;
        this.dataType = dataType;
        this.maxValues = maxValues;
        attributes = new int[Math.min(maxValues, GROWTH)];
    }

    public int getField() {
        return field;
    }

    public int getDataType() {
        return dataType;
    }

    public int getMaxValues() {
        return maxValues;
    }

    public int count() {
        return count;
    }

    public int getAttributes(int index) {
        checkIndex(index);
        return attributes[index];
    }

    void checkIndex(int index) {
        if (index < 0 || index >= count) {
            throw new IndexOutOfBoundsException();
        }
    }

    void checkNotFull() {
        if (count == maxValues) {
            throw new FieldFullException();
        }
    }

    static void checkNotNull(Object value) {
        if (value == null) {
            throw new NullPointerException("Value is null");
        }
    }

    // The capacity the next add needs, or -1 when the arrays have room.
    int capacityForAdd() {
        if (count < attributes.length) {
            return -1;
        }
        return Math.min(maxValues, count + GROWTH);
    }

    void growAttributes(int capacity) {
        int[] grown = new int[capacity];
        System.arraycopy(attributes, 0, grown, 0, count);
        attributes = grown;
    }

    // Closes the gap at index in the attribute array; the values are the subclass's.
    void removeAttribute(int index) {
        System.arraycopy(attributes, index + 1, attributes, index, count - index - 1);
    }

    // Every bit of the low 16 set in b is set in a.
    static boolean attributesIncluded(int a, int b) {
        return (a & b & 0xFFFF) == (b & 0xFFFF);
    }

    public abstract void remove(int index);

    // Called on the candidate's list with the matching item's list of the same field.
    public abstract boolean matches(PIMFieldValues other);

    // The plain types compare position by position: every value of the
    // matching list must stand at the same position of the candidate,
    // which may hold more values after them.
    boolean matchesByPosition(PIMFieldValues other) {
        if (other.count > count) {
            return false;
        }
        for (int i = 0; i < other.count; i++) {
            if (!attributesIncluded(attributes[i], other.attributes[i]) || !sameValue(i, other, i)) {
                return false;
            }
        }
        return true;
    }

    // Only the plain types compare by position.
    boolean sameValue(int index, PIMFieldValues other, int otherIndex) {
        return false;
    }
}

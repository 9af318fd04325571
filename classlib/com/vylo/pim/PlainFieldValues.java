package com.vylo.pim;

// The boolean, date and int values: a typed array as long as the attribute
// array, compared position by position; removal leaves the freed slot as it
// was.
abstract class PlainFieldValues extends PIMFieldValues {
    PlainFieldValues(int field, int dataType, int maxValues) {
        super(field, dataType, maxValues);
    }

    // The typed value array, a new one of the given length, and its replacement.
    abstract Object valueArray();

    abstract Object newValueArray(int length);

    abstract void setValueArray(Object values);

    // Grows both arrays when they are full and keeps the attributes of one
    // more value; returns the index its value goes to.
    int addSlot(int attributes) {
        checkNotFull();
        int capacity = capacityForAdd();
        if (capacity >= 0) {
            growAttributes(capacity);
            Object grown = newValueArray(capacity);
            System.arraycopy(valueArray(), 0, grown, 0, count);
            setValueArray(grown);
        }
        this.attributes[count] = attributes;
        return count++;
    }

    // Checks the index and keeps the attributes of the value set there.
    int setSlot(int index, int attributes) {
        checkIndex(index);
        this.attributes[index] = attributes;
        return index;
    }

    public void remove(int index) {
        checkIndex(index);
        removeAttribute(index);
        Object values = valueArray();
        System.arraycopy(values, index + 1, values, index, count - index - 1);
        count--;
    }

    public boolean matches(PIMFieldValues other) {
        return matchesByPosition(other);
    }
}

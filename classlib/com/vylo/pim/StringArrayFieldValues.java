package com.vylo.pim;

import javax.microedition.pim.PIMItem;

// String-array values (NAME, ADDR): every value has the list's array size
// and is stored as the caller's own array.
public final class StringArrayFieldValues extends PIMFieldValues {
    String[][] values;
    int arraySize;

    public StringArrayFieldValues(int field, int maxValues, int arraySize) {
        super(field, PIMItem.STRING_ARRAY, maxValues);
        values = new String[attributes.length][];
        this.arraySize = arraySize;
    }

    private static void checkNotAllNull(String[] value) {
        for (int i = 0; i < value.length; i++) {
            if (value[i] != null) {
                return;
            }
        }
        throw new IllegalArgumentException("All strings at string array are null");
    }

    private void checkSize(String[] value) {
        if (value.length != arraySize) {
            throw new IllegalArgumentException("Invalid string array size");
        }
    }

    public void add(int attributes, String[] value) {
        checkNotNull(value);
        checkNotAllNull(value);
        checkNotFull();
        checkSize(value);
        int capacity = capacityForAdd();
        if (capacity >= 0) {
            growAttributes(capacity);
            String[][] grown = new String[capacity][];
            System.arraycopy(values, 0, grown, 0, count);
            values = grown;
        }
        values[count] = value;
        this.attributes[count] = attributes;
        count++;
    }

    public void set(int index, int attributes, String[] value) {
        checkNotNull(value);
        checkNotAllNull(value);
        checkSize(value);
        checkIndex(index);
        values[index] = value;
        this.attributes[index] = attributes;
    }

    public String[] get(int index) {
        checkIndex(index);
        return values[index];
    }

    public void remove(int index) {
        checkIndex(index);
        removeAttribute(index);
        System.arraycopy(values, index + 1, values, index, count - index - 1);
        values[--count] = null;
    }

    // Every non-empty matching array must fit some candidate array: at each
    // index a matching element is null or contained in the candidate's.
    public boolean matches(PIMFieldValues other) {
        StringArrayFieldValues matching = (StringArrayFieldValues) other;
        for (int i = 0; i < matching.count; i++) {
            String[] m = matching.values[i];
            if (m == null || m.length == 0) {
                continue;
            }
            if (!fitsSomewhere(m, matching.attributes[i])) {
                return false;
            }
        }
        return true;
    }

    private boolean fitsSomewhere(String[] m, int wanted) {
        for (int j = 0; j < count; j++) {
            if (attributesIncluded(attributes[j], wanted) && fits(values[j], m)) {
                return true;
            }
        }
        return false;
    }

    private static boolean fits(String[] c, String[] m) {
        for (int k = 0; k < m.length; k++) {
            if (m[k] == null) {
                continue;
            }
            if (k >= c.length || c[k] == null || !StringFieldValues.containsIgnoreCase(c[k], m[k])) {
                return false;
            }
        }
        return true;
    }
}

package com.vylo.pim;

import javax.microedition.pim.PIMItem;

// String values; the item refuses null before a value reaches the list.
public final class StringFieldValues extends PIMFieldValues {
    String[] values;

    public StringFieldValues(int field, int maxValues) {
        super(field, PIMItem.STRING, maxValues);
        values = new String[attributes.length];
    }

    public void add(int attributes, String value) {
        checkNotFull();
        int capacity = capacityForAdd();
        if (capacity >= 0) {
            growAttributes(capacity);
            String[] grown = new String[capacity];
            System.arraycopy(values, 0, grown, 0, count);
            values = grown;
        }
        values[count] = value;
        this.attributes[count] = attributes;
        count++;
    }

    public void set(int index, int attributes, String value) {
        checkIndex(index);
        values[index] = value;
        this.attributes[index] = attributes;
    }

    public String get(int index) {
        checkIndex(index);
        return values[index];
    }

    public void remove(int index) {
        checkIndex(index);
        removeAttribute(index);
        System.arraycopy(values, index + 1, values, index, count - index - 1);
        values[--count] = null;
    }

    // Every non-empty matching value must be contained in some candidate
    // value whose attributes include the matching value's.
    public boolean matches(PIMFieldValues other) {
        StringFieldValues matching = (StringFieldValues) other;
        for (int i = 0; i < matching.count; i++) {
            String s = matching.values[i];
            if (s == null || s.length() == 0) {
                continue;
            }
            if (!containsSomewhere(s, matching.attributes[i])) {
                return false;
            }
        }
        return true;
    }

    private boolean containsSomewhere(String s, int wanted) {
        for (int j = 0; j < count; j++) {
            if (values[j] != null && attributesIncluded(attributes[j], wanted) && containsIgnoreCase(values[j], s)) {
                return true;
            }
        }
        return false;
    }

    // Also the string search of the item enumeration.
    public static boolean containsIgnoreCase(String t, String s) {
        int span = t.length() - s.length();
        if (span < 0) {
            return false;
        }
        if (s.length() == 0) {
            return true;
        }
        String wanted = s.toUpperCase();
        for (int start = 0; start <= span; start++) {
            if (t.substring(start, start + s.length()).toUpperCase().equals(wanted)) {
                return true;
            }
        }
        return false;
    }
}

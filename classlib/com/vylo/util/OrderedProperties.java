package com.vylo.util;

import java.util.Vector;

// Key/value pairs in insertion order; a key may appear more than once and
// lookups find its first entry. Writers hold the table's lock.
public class OrderedProperties {
    private final Vector keys = new Vector(10, 0);
    private final Vector values = new Vector(10, 0);

    public synchronized void addProperty(String key, String value) {
        keys.addElement(key);
        values.addElement(value);
    }

    // Replaces the value of the first entry of the key, else appends.
    public synchronized String setProperty(String key, String value) {
        int index = keys.indexOf(key);
        if (index < 0) {
            addProperty(key, value);
            return null;
        }
        return setPropertyAt(index, value);
    }

    public synchronized String setPropertyAt(int index, String value) {
        String old = (String) values.elementAt(index);
        values.setElementAt(value, index);
        return old;
    }

    public String getProperty(String key) {
        if (key == null) {
            throw new NullPointerException();
        }
        int index = keys.indexOf(key);
        return index < 0 ? null : (String) values.elementAt(index);
    }

    public String getKeyAt(int index) {
        return (String) keys.elementAt(index);
    }

    public String getValueAt(int index) {
        return (String) values.elementAt(index);
    }

    public int size() {
        return keys.size();
    }
}

package com.vylo.util;

import java.lang.ref.WeakReference;
import java.util.Vector;

// Objects kept without keeping them alive. An entry whose object has been
// collected reads as null and still counts until its owner removes it.
public final class WeakListenerList {
    private final Vector entries = new Vector(10, 0);

    public void add(Object o) {
        entries.addElement(new WeakReference(o));
    }

    public Object get(int i) {
        return ((WeakReference) entries.elementAt(i)).get();
    }

    public void remove(int i) {
        entries.removeElementAt(i);
    }

    public int size() {
        return entries.size();
    }
}

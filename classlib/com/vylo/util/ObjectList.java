package com.vylo.util;

import java.util.Enumeration;
import java.util.NoSuchElementException;

// An unsynchronized growable list that enumerates its own elements. The
// cursor of the enumeration moves with insertions and removals before it,
// so an enumeration in progress keeps its place. Slots from count on are
// null.
public final class ObjectList implements Enumeration {
    private int increment;
    private int count;
    private Object[] elements;
    private int cursor;

    public ObjectList(int capacity, int increment) {
        this.elements = new Object[capacity > 0 ? capacity : 1];
        this.increment = increment;
    }

    // Wraps the array as it is, without copying.
    public ObjectList(Object[] array) {
        this.elements = array;
        this.count = array.length;
    }

    // A wrapped empty array has no slot to double, so growth starts from one.
    private static int atLeastOne(int length) {
        return length > 0 ? length : 1;
    }

    public void ensureCapacity(int minimum) {
        int old = elements.length;
        if (old >= minimum) {
            return;
        }
        int length;
        if (increment <= 0) {
            length = atLeastOne(old);
            while (length < minimum) {
                length *= 2;
            }
        } else {
            length = old + increment * ((minimum - old - 1) / increment + 1);
        }
        resize(length);
    }

    private void resize(int length) {
        Object[] grown = new Object[length];
        System.arraycopy(elements, 0, grown, 0, count);
        elements = grown;
    }

    private void growWhenFull() {
        if (count == elements.length) {
            resize(increment > 0 ? count + increment : atLeastOne(count * 2));
        }
    }

    public void addElement(Object element) {
        growWhenFull();
        elements[count++] = element;
    }

    public void insertElementAt(Object element, int index) {
        if (index < 0 || index > count) {
            throw new ArrayIndexOutOfBoundsException();
        }
        growWhenFull();
        System.arraycopy(elements, index, elements, index + 1, count - index);
        elements[index] = element;
        count++;
        if (index < cursor) {
            cursor++;
        }
    }

    // Stores the element in the first null slot of the array, else appends.
    public int addToFreeSlot(Object element) {
        for (int i = 0; i < elements.length; i++) {
            if (elements[i] == null) {
                elements[i] = element;
                if (i >= count) {
                    count = i + 1;
                }
                return i;
            }
        }
        int index = count;
        addElement(element);
        return index;
    }

    public void removeElementAt(int index) {
        if (index < 0 || index >= count) {
            throw new ArrayIndexOutOfBoundsException();
        }
        count--;
        System.arraycopy(elements, index + 1, elements, index, count - index);
        elements[count] = null;
        if (index < cursor) {
            cursor--;
        }
    }

    public boolean removeElement(Object element) {
        int index = indexOfIdentity(element, 0);
        if (index < 0) {
            return false;
        }
        removeElementAt(index);
        return true;
    }

    public void removeAllElements() {
        for (int i = 0; i < count; i++) {
            elements[i] = null;
        }
        count = 0;
    }

    public Object elementAt(int index) {
        if (index < 0 || index >= count) {
            throw new ArrayIndexOutOfBoundsException();
        }
        return elements[index];
    }

    public void setElementAt(Object element, int index) {
        if (index < 0 || index >= count) {
            throw new ArrayIndexOutOfBoundsException();
        }
        elements[index] = element;
    }

    public Object firstElement() {
        if (count == 0) {
            throw new NoSuchElementException();
        }
        return elements[0];
    }

    public boolean isEmpty() {
        return count == 0;
    }

    public int size() {
        return count;
    }

    public int capacity() {
        return elements.length;
    }

    public int indexOf(Object element, int start) {
        if (element == null) {
            return indexOfIdentity(null, start);
        }
        for (int i = start < 0 ? 0 : start; i < count; i++) {
            if (element.equals(elements[i])) {
                return i;
            }
        }
        return -1;
    }

    public int indexOfIdentity(Object element, int start) {
        for (int i = start < 0 ? 0 : start; i < count; i++) {
            if (elements[i] == element) {
                return i;
            }
        }
        return -1;
    }

    public boolean contains(Object element) {
        return indexOf(element, 0) != -1;
    }

    public void copyInto(Object[] array) {
        if (array.length < count) {
            throw new ArrayIndexOutOfBoundsException();
        }
        System.arraycopy(elements, 0, array, 0, count);
    }

    public Object clone() {
        ObjectList copy = new ObjectList(elements.length, increment);
        System.arraycopy(elements, 0, copy.elements, 0, count);
        copy.count = count;
        return copy;
    }

    // Makes other hold this list's elements and increment; a clone when
    // there is no other.
    public ObjectList copyTo(ObjectList other) {
        if (other == null) {
            return (ObjectList) clone();
        }
        other.ensureCapacity(count);
        for (int i = count; i < other.count; i++) {
            other.elements[i] = null;
        }
        System.arraycopy(elements, 0, other.elements, 0, count);
        other.count = count;
        other.increment = increment;
        return other;
    }

    public boolean hasMoreElements() {
        return cursor < count;
    }

    public Object nextElement() {
        if (cursor < 0 || cursor >= count) {
            throw new NoSuchElementException();
        }
        return elements[cursor++];
    }

    public String toString() {
        StringBuffer out = new StringBuffer("[ ");
        for (int i = 0; i < count; i++) {
            if (i > 0) {
                out.append(", ");
            }
            out.append(String.valueOf(elements[i]));
        }
        return out.append(" ]").toString();
    }
}

package java.util;

// Walks a vector without a lock; later changes of the vector show through.
final class VectorEnumerator implements Enumeration {
    private final Vector vector;
    private int cursor;

    VectorEnumerator(Vector vector) {
        this.vector = vector;
    }

    public boolean hasMoreElements() {
        return cursor < vector.elementCount;
    }

    public Object nextElement() {
        if (cursor >= vector.elementCount) {
            throw new NoSuchElementException();
        }
        return vector.elementData[cursor++];
    }
}

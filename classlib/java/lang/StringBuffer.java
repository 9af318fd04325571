package java.lang;

// Growable text. toString shares the array: characters below `shared` may be
// seen by Strings and are never changed in place; the buffer copies first.
public final class StringBuffer {
    private char[] value;
    private int count;
    private int shared;

    public StringBuffer() {
        value = new char[16];
    }

    public StringBuffer(int capacity) {
        value = new char[capacity];
    }

    // The constructor string concatenation starts with: no calls of its own.
    public StringBuffer(String str) {
        int len = str.length();
        value = new char[len + 16];
        String.copyChars(str, 0, value, 0, len);
        count = len;
    }

    public int length() {
        return count;
    }

    public int capacity() {
        return value.length;
    }

    public void ensureCapacity(int min) {
        if (min > value.length) {
            expandCapacity(min);
        }
    }

    public void setLength(int n) {
        if (n < 0) {
            throw new StringIndexOutOfBoundsException();
        }
        if (n > count) {
            if (n > value.length) {
                expandCapacity(n);
            }
            for (int i = count; i < n; i++) {
                value[i] = 0;
            }
            count = n;
        } else {
            count = n;
            if (n < shared) {
                copyIfShared();
            }
        }
    }

    public char charAt(int index) {
        if (index < 0 || index >= count) {
            throw new StringIndexOutOfBoundsException();
        }
        return value[index];
    }

    public void getChars(int srcBegin, int srcEnd, char[] dst, int dstBegin) {
        if (srcBegin < 0 || dstBegin < 0 || srcBegin > srcEnd || srcEnd > count
                || dstBegin - srcBegin > dst.length - srcEnd) {
            throw new StringIndexOutOfBoundsException();
        }
        System.arraycopy(value, srcBegin, dst, dstBegin, srcEnd - srcBegin);
    }

    public void setCharAt(int index, char c) {
        if (index < 0 || index >= count) {
            throw new StringIndexOutOfBoundsException();
        }
        if (index < shared) {
            copyIfShared();
        }
        value[index] = c;
    }

    public StringBuffer append(String str) {
        if (str == null) {
            str = "null";
        }
        int len = str.length();
        if (count + len > value.length) {
            expandCapacity(count + len);
        }
        String.copyChars(str, 0, value, count, len);  // in bounds: no getChars checks
        count += len;
        return this;
    }

    public StringBuffer append(char[] str, int offset, int len) {
        if (count + len > value.length) {
            expandCapacity(count + len);
        }
        System.arraycopy(str, offset, value, count, len);
        count += len;
        return this;
    }

    public StringBuffer append(char[] str) {
        return append(str, 0, str.length);
    }

    public StringBuffer append(char c) {
        if (count == value.length) {
            expandCapacity(count + 1);
        }
        value[count++] = c;
        return this;
    }

    public StringBuffer append(Object obj) {
        return append(String.valueOf(obj));
    }

    public StringBuffer append(boolean b) {
        return append(b ? "true" : "false");
    }

    // Digits go straight into the buffer: no String in between.
    // Eleven characters hold any int: with that much room left the length
    // need not be known first; with less, the buffer grows only as needed.
    public StringBuffer append(int i) {
        if (count > value.length - 11) {
            int end = count + Integer.decimalLength(i);
            if (end > value.length) {
                expandCapacity(end);
            }
        }
        count = Integer.writeDecimal(i, value, count);
        return this;
    }

    public StringBuffer append(long l) {
        return append(Long.toString(l, 10));
    }

    public StringBuffer append(float f) {
        return append(Float.toString(f));
    }

    public StringBuffer append(double d) {
        return append(Double.toString(d));
    }

    public StringBuffer insert(int offset, String str) {
        if (offset < 0 || offset > count) {
            throw new StringIndexOutOfBoundsException();
        }
        if (str == null) {
            str = "null";
        }
        int len = str.length();
        int oldCount = count;
        prepareChange(offset, count + len);
        System.arraycopy(value, offset, value, offset + len, oldCount - offset);
        str.getChars(0, len, value, offset);
        return this;
    }

    public StringBuffer insert(int offset, char[] str) {
        if (offset < 0 || offset > count) {
            throw new StringIndexOutOfBoundsException();
        }
        int len = str.length;
        int oldCount = count;
        prepareChange(offset, count + len);
        System.arraycopy(value, offset, value, offset + len, oldCount - offset);
        System.arraycopy(str, 0, value, offset, len);
        return this;
    }

    public StringBuffer insert(int offset, char c) {
        if (offset < 0 || offset > count) {
            throw new StringIndexOutOfBoundsException();
        }
        int oldCount = count;
        prepareChange(offset, count + 1);
        System.arraycopy(value, offset, value, offset + 1, oldCount - offset);
        value[offset] = c;
        return this;
    }

    public StringBuffer insert(int offset, Object obj) {
        return insert(offset, String.valueOf(obj));
    }

    public StringBuffer insert(int offset, boolean b) {
        return insert(offset, b ? "true" : "false");
    }

    public StringBuffer insert(int offset, int i) {
        return insert(offset, Integer.toString(i, 10));
    }

    public StringBuffer insert(int offset, long l) {
        return insert(offset, Long.toString(l, 10));
    }

    public StringBuffer insert(int offset, float f) {
        return insert(offset, Float.toString(f));
    }

    public StringBuffer insert(int offset, double d) {
        return insert(offset, Double.toString(d));
    }

    public StringBuffer reverse() {
        prepareChange(0, count);
        for (int i = 0, j = count - 1; i < j; i++, j--) {
            char c = value[i];
            value[i] = value[j];
            value[j] = c;
        }
        return this;
    }

    public StringBuffer delete(int start, int end) {
        if (end > count) {
            end = count;
        }
        if (start < 0 || start > end) {
            throw new StringIndexOutOfBoundsException();
        }
        if (end > start) {
            int oldCount = count;
            prepareChange(start, count - (end - start));
            System.arraycopy(value, end, value, start, oldCount - end);
        }
        return this;
    }

    public StringBuffer deleteCharAt(int index) {
        if (index < 0 || index >= count) {
            throw new StringIndexOutOfBoundsException();
        }
        int oldCount = count;
        prepareChange(index, count - 1);
        System.arraycopy(value, index + 1, value, index, oldCount - index - 1);
        return this;
    }

    public String toString() {
        if (count > shared) {
            shared = count;
        }
        // The fields written here, not through String.share: no call.
        String s = new String();
        s.value = value;
        s.offset = String.DATA;
        s.count = count;
        return s;
    }

    private void expandCapacity(int min) {
        int capacity = 2 * (value.length + 1);
        char[] chars;
        if (capacity <= min) {
            chars = new char[min];
        } else {
            try {
                chars = new char[capacity];
            } catch (OutOfMemoryError e) {
                chars = new char[min];
            }
        }
        System.arraycopy(value, 0, chars, 0, count);
        value = chars;
        shared = 0;
    }

    private void copyIfShared() {
        char[] chars = new char[value.length];
        System.arraycopy(value, 0, chars, 0, count);
        if (shared < value.length) {
            truncate(value, shared);
        }
        value = chars;
        shared = 0;
    }

    // Shortens an array in place; the freed tail returns to the heap.
    private static native void truncate(char[] array, int length);

    private void prepareChange(int index, int newCount) {
        if (newCount > value.length) {
            expandCapacity(newCount);
        } else if (shared > index) {
            copyIfShared();
        }
        count = newCount;
    }
}

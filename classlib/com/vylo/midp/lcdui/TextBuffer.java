package com.vylo.midp.lcdui;

// The text of a TextField or TextBox: a fixed array whose length is the
// editor's maximum size, and the number of characters in use. A new
// maximum size makes a new buffer; the array is never replaced. Positions
// of insertions are clamped to the text; every other bad argument throws,
// without a message, before anything changes.
public final class TextBuffer {
    private final char[] buffer;
    private int length;

    // A longer text is cut: the editors refuse one before they get here.
    public TextBuffer(String text, int maxSize) {
        if (maxSize < 0) {
            throw new IllegalArgumentException();
        }
        buffer = new char[maxSize];
        if (text != null) {
            length = Math.min(text.length(), maxSize);
            text.getChars(0, length, buffer, 0);
        }
    }

    // The first characters of old that fit into maxSize.
    public TextBuffer(TextBuffer old, int maxSize) {
        if (old == null) {
            throw new NullPointerException();
        }
        if (maxSize < 0) {
            throw new IllegalArgumentException();
        }
        buffer = new char[maxSize];
        length = Math.min(old.length, maxSize);
        System.arraycopy(old.buffer, 0, buffer, 0, length);
    }

    public int getMaxSize() {
        return buffer.length;
    }

    public int getLength() {
        return length;
    }

    // The array itself, for the validators; its first getLength() are the text.
    public char[] getBuffer() {
        return buffer;
    }

    public String getString() {
        return new String(buffer, 0, length);
    }

    public int getChars(char[] data) {
        if (data == null) {
            throw new NullPointerException();
        }
        if (data.length < length) {
            throw new ArrayIndexOutOfBoundsException();
        }
        System.arraycopy(buffer, 0, data, 0, length);
        return length;
    }

    // As much of other as fits.
    public void setFrom(TextBuffer other) {
        length = Math.min(other.length, buffer.length);
        System.arraycopy(other.buffer, 0, buffer, 0, length);
    }

    public void setString(String text) {
        if (text == null) {
            length = 0;
            return;
        }
        if (text.length() > buffer.length) {
            throw new IllegalArgumentException();
        }
        length = text.length();
        text.getChars(0, length, buffer, 0);
    }

    public void setChars(char[] data, int offset, int count) {
        if (data == null) {
            length = 0;
            return;
        }
        checkRange(data, offset, count);
        if (count > buffer.length) {
            throw new IllegalArgumentException();
        }
        System.arraycopy(data, offset, buffer, 0, count);
        length = count;
    }

    // Returns the position the characters went to.
    public int insertChars(char[] data, int offset, int count, int position) {
        if (data == null) {
            throw new NullPointerException();
        }
        checkRange(data, offset, count);
        int at = openGap(count, position);
        System.arraycopy(data, offset, buffer, at, count);
        return at;
    }

    public int insert(String src, int position) {
        if (src == null) {
            throw new NullPointerException();
        }
        int count = src.length();
        int at = openGap(count, position);
        src.getChars(0, count, buffer, at);
        return at;
    }

    public void delete(int offset, int count) {
        if (offset < 0 || count < 0 || count > length - offset) {
            throw new StringIndexOutOfBoundsException();
        }
        System.arraycopy(buffer, offset + count, buffer, offset, buffer.length - offset - count);
        length -= count;
    }

    // An optional leading minus sign, then one or more digits.
    public static boolean isValidNumeric(char[] chars, int length) {
        if (length == 0) {
            return true;
        }
        int i = chars[0] == '-' ? 1 : 0;
        if (i == length) {
            return false;
        }
        for (; i < length; i++) {
            if (chars[i] < '0' || chars[i] > '9') {
                return false;
            }
        }
        return true;
    }

    // An optional leading minus sign, then digits with at most one full
    // stop among them, and at least one digit.
    public static boolean isValidDecimal(char[] chars, int length) {
        if (length == 0) {
            return true;
        }
        boolean digit = false;
        boolean stop = false;
        for (int i = chars[0] == '-' ? 1 : 0; i < length; i++) {
            char c = chars[i];
            if (c >= '0' && c <= '9') {
                digit = true;
            } else if (c == '.' && !stop) {
                stop = true;
            } else {
                return false;
            }
        }
        return digit;
    }

    private static void checkRange(char[] data, int offset, int count) {
        if (offset < 0 || count < 0 || count > data.length - offset) {
            throw new ArrayIndexOutOfBoundsException();
        }
    }

    // Moves the text from the clamped position up by count and returns it.
    private int openGap(int count, int position) {
        if (count > buffer.length - length) {
            throw new IllegalArgumentException();
        }
        int at = position < 0 ? 0 : Math.min(position, length);
        System.arraycopy(buffer, at, buffer, at + count, length - at);
        length += count;
        return at;
    }
}

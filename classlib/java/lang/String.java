package java.lang;

import java.io.UnsupportedEncodingException;

import com.vylo.io.CharConv;

// Immutable UTF-16 text. The characters of a String always lie at the
// address value + offset: offset counts bytes from the start of the array
// object (16 + 2 * index), or is the absolute address of a ROM string's
// characters when value is null. Arrays are shared, never written again.
public final class String {
    // StringBuffer.toString shares its array through these three.
    char[] value;
    int offset;
    int count;
    private String next;
    private boolean interned;
    private boolean inRom;

    static final int DATA = 16;  // first element of an array object, in bytes

    // The default encoding is ISO-8859-1: the default conversions take the
    // Latin-1 paths. Set once at start, never cleared.
    private static boolean latin1Default;

    public String() {
    }

    public String(String original) {
        value = original.value;
        offset = original.offset;
        count = original.count;
    }

    public String(char[] chars, int first, int length) {
        if (first < 0 || length < 0 || first > chars.length - length) {
            throw new StringIndexOutOfBoundsException();
        }
        value = new char[length];
        offset = DATA;
        count = length;
        System.arraycopy(chars, first, value, 0, length);
    }

    public String(char[] chars) {
        this(chars, 0, chars.length);
    }

    public String(byte[] bytes, int off, int length) {
        if (latin1Default) {
            decodeLatin1(this, bytes, off, length);
        } else {
            decodeWith(CharConv.getDefaultConverter(), bytes, off, length);
        }
    }

    public String(byte[] bytes, int off, int length, String enc) throws UnsupportedEncodingException {
        if (isLatin1(enc)) {
            decodeLatin1(this, bytes, off, length);
        } else {
            decodeWith(CharConv.getConverter(enc), bytes, off, length);
        }
    }

    public String(byte[] bytes, String enc) throws UnsupportedEncodingException {
        this(bytes, 0, bytes.length, enc);
    }

    public String(byte[] bytes) {
        this(bytes, 0, bytes.length);
    }

    public String(StringBuffer buffer) {
        String s = buffer.toString();
        value = s.value;
        offset = s.offset;
        count = s.count;
    }

    // The char at index i, read through the array or the ROM address.
    private native char at(int i);

    // Copies count chars from src at srcFirst to dst at dstFirst (indices);
    // the caller has checked them.
    static native void copyChars(String src, int srcFirst, char[] dst, int dstFirst, int count);

    public int length() {
        return count;
    }

    public char charAt(int index) {
        if (index < 0 || index >= count) {
            throw new StringIndexOutOfBoundsException();
        }
        return at(index);
    }

    public void getChars(int srcBegin, int srcEnd, char[] dst, int dstBegin) {
        if (srcBegin < 0 || dstBegin < 0 || srcBegin > srcEnd || srcEnd > count) {
            throw new StringIndexOutOfBoundsException();
        }
        if (dstBegin - srcBegin > dst.length - srcEnd) {
            throw new ArrayIndexOutOfBoundsException();
        }
        copyChars(this, srcBegin, dst, dstBegin, srcEnd - srcBegin);
    }

    public byte[] getBytes() {
        if (latin1Default) {
            return encodeLatin1(this);
        }
        return encodeWith(this, CharConv.getDefaultConverter());
    }

    public byte[] getBytes(String enc) throws UnsupportedEncodingException {
        if (isLatin1(enc)) {
            return encodeLatin1(this);
        }
        return encodeWith(this, CharConv.getConverter(enc));
    }

    // Whether an encoding name means ISO-8859-1 (US-ASCII included); a null
    // name throws NullPointerException.
    private static boolean isLatin1(String name) {
        if (name == null) {
            throw new NullPointerException();
        }
        return CharConv.normalizeName(name).equals("ISO88591");
    }

    private void decodeWith(CharConv converter, byte[] bytes, int off, int length) {
        char[] chars = converter.bytesToChars(bytes, off, length);
        share(this, 0, chars.length, chars);
    }

    // A ROM string has no array for the converter: its chars are copied first.
    static byte[] encodeWith(String s, CharConv converter) {
        if (s.value == null) {
            char[] chars = new char[s.count];
            copyChars(s, 0, chars, 0, s.count);
            return converter.charsToBytes(chars, 0, s.count, false);
        }
        return converter.charsToBytes(s.value, (s.offset - DATA) >> 1, s.count, false);
    }

    public boolean equals(Object obj) {
        if (obj == this) {
            return true;
        }
        if (!(obj instanceof String)) {
            return false;
        }
        String other = (String) obj;
        if (other.count != count) {
            return false;
        }
        for (int i = 0; i < count; i++) {
            if (at(i) != other.at(i)) {
                return false;
            }
        }
        return true;
    }

    public int compareTo(String other) {
        if (other == this) {
            return 0;
        }
        int n = count < other.count ? count : other.count;
        for (int i = 0; i < n; i++) {
            int d = at(i) - other.at(i);
            if (d != 0) {
                return d;
            }
        }
        return count - other.count;
    }

    public boolean regionMatches(boolean ignoreCase, int toffset, String other, int ooffset, int len) {
        if (len <= 0) {
            return true;
        }
        if (toffset < 0 || ooffset < 0 || toffset > count - len) {
            return false;
        }
        if (ooffset > other.count - len) {
            return false;
        }
        for (int i = 0; i < len; i++) {
            char a = at(toffset + i);
            char b = other.at(ooffset + i);
            if (a == b) {
                continue;
            }
            if (!ignoreCase || Character.toUpperCase(a) != Character.toUpperCase(b)) {
                return false;
            }
        }
        return true;
    }

    public boolean equalsIgnoreCase(String other) {
        if (other == null || other.count != count) {
            return false;
        }
        return regionMatches(true, 0, other, 0, count);
    }

    public boolean startsWith(String prefix, int toffset) {
        if (toffset < 0) {
            return false;
        }
        int n = prefix.count;  // null prefix: NullPointerException
        if (toffset > count - n) {
            return false;
        }
        for (int i = 0; i < prefix.count; i++) {
            if (at(toffset + i) != prefix.at(i)) {
                return false;
            }
        }
        return true;
    }

    public boolean startsWith(String prefix) {
        return startsWith(prefix, 0);
    }

    public boolean endsWith(String suffix) {
        return startsWith(suffix, count - suffix.count);
    }

    // A leaf native: calls through the hashCode slot need no register save.
    public native int hashCode();

    public int indexOf(int ch, int from) {
        if (from >= count) {
            return -1;
        }
        if (from < 0) {
            from = 0;
        }
        for (int i = from; i < count; i++) {
            if (at(i) == ch) {
                return i;
            }
        }
        return -1;
    }

    public int indexOf(int ch) {
        return indexOf(ch, 0);
    }

    public int indexOf(String str, int from) {
        int n = str.count;
        if (from >= count) {
            return count == 0 && from == 0 && n == 0 ? 0 : -1;
        }
        if (from < 0) {
            from = 0;
        }
        if (n == 0) {
            return from;
        }
        char first = str.at(0);
        int last = count - n;
        for (int i = from; i <= last; i++) {
            if (at(i) != first) {
                continue;
            }
            int k = 1;
            while (k < n && at(i + k) == str.at(k)) {
                k++;
            }
            if (k == n) {
                return i;
            }
        }
        return -1;
    }

    public int indexOf(String str) {
        return indexOf(str, 0);
    }

    public int lastIndexOf(int ch, int from) {
        if (from >= count) {
            from = count - 1;
        }
        for (int i = from; i >= 0; i--) {
            if (at(i) == ch) {
                return i;
            }
        }
        return -1;
    }

    public int lastIndexOf(int ch) {
        return lastIndexOf(ch, count - 1);
    }

    public String substring(int begin, int end) {
        if (begin < 0 || end > count || begin > end) {
            throw new StringIndexOutOfBoundsException();
        }
        if (begin == 0 && end == count) {
            return this;
        }
        String s = new String();
        s.value = value;
        s.offset = offset + 2 * begin;  // an address for a ROM string: still right
        s.count = end - begin;
        return s;
    }

    public String substring(int begin) {
        return substring(begin, count);
    }

    public String concat(String str) {
        if (str.count == 0) {
            return this;
        }
        char[] chars = new char[count + str.count];
        copyChars(this, 0, chars, 0, count);
        copyChars(str, 0, chars, count, str.count);
        return share(new String(), 0, chars.length, chars);
    }

    public String replace(char oldChar, char newChar) {
        int first = indexOf(oldChar);
        if (first < 0) {
            return this;
        }
        char[] chars = new char[count];
        copyChars(this, 0, chars, 0, first);
        for (int i = first; i < count; i++) {
            char c = at(i);
            chars[i] = c == oldChar ? newChar : c;
        }
        return share(new String(), 0, count, chars);
    }

    public String trim() {
        int begin = 0;
        int end = count;
        while (begin < end && at(begin) <= ' ') {
            begin++;
        }
        while (end > begin && at(end - 1) <= ' ') {
            end--;
        }
        return begin == 0 && end == count ? this : substring(begin, end);
    }

    public String toString() {
        return this;
    }

    public char[] toCharArray() {
        char[] chars = new char[count];
        getChars(0, count, chars, 0);
        return chars;
    }

    public String toUpperCase() {
        return withCase(true);
    }

    public String toLowerCase() {
        return withCase(false);
    }

    // This string when every character already has the case, else a copy
    // from the first character that does not.
    private String withCase(boolean upper) {
        int i = 0;
        while (i < count && (upper ? Character.isUpperCase(at(i)) : Character.isLowerCase(at(i)))) {
            i++;
        }
        if (i == count) {
            return this;
        }
        char[] chars = new char[count];
        copyChars(this, 0, chars, 0, i);
        for (; i < count; i++) {
            char c = at(i);
            chars[i] = upper ? Character.toUpperCase(c) : Character.toLowerCase(c);
        }
        return share(new String(), 0, count, chars);
    }

    // The interned twin: ROM string table, then the runtime intern table.
    public native String intern();

    public static String valueOf(Object obj) {
        return obj == null ? "null" : obj.toString();
    }

    public static String valueOf(char[] chars) {
        return new String(chars);
    }

    public static String valueOf(char[] chars, int first, int length) {
        return new String(chars, first, length);
    }

    public static String valueOf(boolean b) {
        return b ? "true" : "false";
    }

    public static String valueOf(char c) {
        char[] chars = new char[1];
        chars[0] = c;
        return share(new String(), 0, 1, chars);
    }

    public static String valueOf(int i) {
        return Integer.toString(i, 10);
    }

    public static String valueOf(long l) {
        return Long.toString(l, 10);
    }

    public static String valueOf(float f) {
        return Float.toString(f);
    }

    public static String valueOf(double d) {
        return Double.toString(d);
    }

    // Start-up: the Latin-1 paths serve the default conversions when the
    // default encoding is ISO-8859-1 (or not given).
    static void initDefaultEncoding() {
        String enc = System.getProperty("microedition.encoding");
        if (enc == null || isLatin1(enc)) {
            latin1Default = true;
        }
    }

    // Modified UTF-8 without the length prefix: 1 to 0x7F one byte, 0 and up
    // to 0x7FF two, the rest three.
    static byte[] toModifiedUtf8(String s) {
        int n = 0;
        for (int i = 0; i < s.count; i++) {
            char c = s.at(i);
            n += c != 0 && c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        }
        byte[] bytes = new byte[n];
        int j = 0;
        for (int i = 0; i < s.count; i++) {
            char c = s.at(i);
            if (c != 0 && c < 0x80) {
                bytes[j++] = (byte) c;
            } else if (c < 0x800) {
                bytes[j++] = (byte) (0xc0 | ((c >> 6) & 0x1f));
                bytes[j++] = (byte) (0x80 | (c & 0x3f));
            } else {
                bytes[j++] = (byte) (0xe0 | (c >> 12));
                bytes[j++] = (byte) (0x80 | ((c >> 6) & 0x3f));
                bytes[j++] = (byte) (0x80 | (c & 0x3f));
            }
        }
        return bytes;
    }

    static String share(String s, int first, int count, char[] array) {
        s.value = array;
        s.count = count;
        s.offset = array != null ? DATA + 2 * first : first;
        return s;
    }

    static void decodeLatin1(String s, byte[] b, int off, int len) {
        if (off < 0 || len < 0 || off > b.length - len) {
            throw new StringIndexOutOfBoundsException();
        }
        char[] chars = new char[len];
        for (int i = len - 1; i >= 0; i--) {
            chars[i] = (char) (b[off + i] & 0xff);
        }
        share(s, 0, len, chars);
    }

    static byte[] encodeLatin1(String s) {
        byte[] bytes = new byte[s.count];
        for (int i = 0; i < s.count; i++) {
            char c = s.at(i);
            bytes[i] = c < 0x100 ? (byte) c : (byte) '?';
        }
        terminate(bytes);
        return bytes;
    }

    // A 0 after the last element when the array's last heap granule has room.
    private static native void terminate(byte[] bytes);

    static String concatValues(Object a, Object b) {
        return new StringBuffer(valueOf(a)).append(b).toString();
    }
}

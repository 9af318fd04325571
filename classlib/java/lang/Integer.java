package java.lang;

public final class Integer {
    public static final int MIN_VALUE = 0x80000000;
    public static final int MAX_VALUE = 0x7fffffff;

    private final int value;

    public Integer(int value) {
        this.value = value;
    }

    public byte byteValue() {
        return (byte) value;
    }

    public short shortValue() {
        return (short) value;
    }

    public int intValue() {
        return value;
    }

    public long longValue() {
        return value;
    }

    public float floatValue() {
        return value;
    }

    public double doubleValue() {
        return value;
    }

    public int hashCode() {
        return value;
    }

    public boolean equals(Object obj) {
        return obj instanceof Integer && ((Integer) obj).value == value;
    }

    public String toString() {
        return toString(value, 10);
    }

    public static String toString(int i) {
        return toString(i, 10);
    }

    public static String toString(int i, int radix) {
        if (radix < 2 || radix > 36) {
            radix = 10;
        }
        if (radix == 10) {
            return decimal(i);
        }
        char[] buf = new char[33];
        int pos = 33;
        boolean negative = i < 0;
        if (!negative) {
            i = -i;  // counted in the negative range, which holds MIN_VALUE
        }
        do {
            buf[--pos] = digit(-(i % radix));
            i /= radix;
        } while (i != 0);
        if (negative) {
            buf[--pos] = '-';
        }
        return new String(buf, pos, 33 - pos);
    }

    static char digit(int d) {
        return (char) (d < 10 ? '0' + d : 'a' - 10 + d);
    }

    // The decimal text in an array of its own length, which the String takes.
    static String decimal(int i) {
        char[] chars = new char[decimalLength(i)];
        writeDecimal(i, chars, 0);
        return String.share(new String(), 0, chars.length, chars);
    }

    // Characters of the decimal text of i, the sign included.
    static int decimalLength(int i) {
        int length = 1;
        if (i < 0) {
            length = 2;
        } else {
            i = -i;
        }
        // Compares in the negative range, which holds MIN_VALUE; no division.
        // A binary search: three or four tests for any length.
        if (i > -100000) {
            if (i > -100) {
                return i > -10 ? length : length + 1;
            }
            if (i > -10000) {
                return i > -1000 ? length + 2 : length + 3;
            }
            return length + 4;
        }
        if (i > -10000000) {
            return i > -1000000 ? length + 5 : length + 6;
        }
        if (i > -1000000000) {
            return i > -100000000 ? length + 7 : length + 8;
        }
        return length + 9;
    }

    // Writes the decimal text of i from index start of chars on; returns the
    // index after it. The caller makes the room: without it nothing is written
    // and start comes back.
    static native int writeDecimal(int i, char[] chars, int start);

    public static int parseInt(String s) {
        return parseInt(s, 10);
    }

    // Long's parse (accumulated negatively, so MIN_VALUE parses), then the
    // int range: the same text is the message of every failure.
    public static int parseInt(String s, int radix) {
        long value = Long.parseLong(s, radix);
        if (value < MIN_VALUE || value > MAX_VALUE) {
            throw new NumberFormatException(s);
        }
        return (int) value;
    }

    public static Integer valueOf(String s) {
        return new Integer(parseInt(s, 10));
    }

    public static Integer valueOf(String s, int radix) {
        return new Integer(parseInt(s, radix));
    }

    public static String toHexString(int i) {
        return toUnsignedString(i, 4);
    }

    public static String toOctalString(int i) {
        return toUnsignedString(i, 3);
    }

    public static String toBinaryString(int i) {
        return toUnsignedString(i, 1);
    }

    static String toUnsignedString(int i, int shift) {
        char[] buf = new char[32];
        int pos = 32;
        int mask = (1 << shift) - 1;
        do {
            buf[--pos] = digit(i & mask);
            i >>>= shift;
        } while (i != 0);
        return new String(buf, pos, 32 - pos);
    }
}

package java.lang;

// Latin-1 case rules only.
public final class Character {
    public static final int MIN_RADIX = 2;
    public static final int MAX_RADIX = 36;
    public static final char MIN_VALUE = '\u0000';
    public static final char MAX_VALUE = '\uffff';

    private final char value;

    public Character(char value) {
        this.value = value;
    }

    public char charValue() {
        return value;
    }

    public int hashCode() {
        return value;
    }

    public boolean equals(Object obj) {
        return obj instanceof Character && ((Character) obj).value == value;
    }

    public String toString() {
        return String.valueOf(value);
    }

    public static boolean isUpperCase(char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 0xc0 && c <= 0xde && c != 0xd7);
    }

    public static boolean isLowerCase(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 0xdf && c <= 0xff && c != 0xf7);
    }

    public static boolean isDigit(char c) {
        return c >= '0' && c <= '9';
    }

    public static char toUpperCase(char c) {
        if ((c >= 'a' && c <= 'z') || (c >= 0xe0 && c <= 0xfe && c != 0xf7)) {
            return (char) (c - 32);
        }
        return c;
    }

    public static char toLowerCase(char c) {
        if ((c >= 'A' && c <= 'Z') || (c >= 0xc0 && c <= 0xde && c != 0xd7)) {
            return (char) (c + 32);
        }
        return c;
    }

    public static int digit(char c, int radix) {
        if (radix < 2 || radix > 36) {
            return -1;
        }
        int d;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else {
            d = (c & ~0x20) - 0x37;  // letters of either case give 10..35
            if (d < 10) {
                return -1;
            }
        }
        return d < radix ? d : -1;
    }

    static char forDigit(int digit, int radix) {
        return (char) (digit < 10 ? '0' + digit : 'a' + digit - 10);
    }
}

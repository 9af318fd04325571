package com.vylo.crypto;

// Hexadecimal texts, range comparison and the 8-byte form of a long.
public final class Bytes {
    private static final char[] HEX = "0123456789ABCDEF".toCharArray();

    private Bytes() {
    }

    public static String toHex(byte[] bytes) {
        if (bytes == null) {
            return "";
        }
        char[] out = new char[bytes.length * 2];
        for (int i = 0; i < bytes.length; i++) {
            out[2 * i] = HEX[(bytes[i] >> 4) & 15];
            out[2 * i + 1] = HEX[bytes[i] & 15];
        }
        return new String(out);
    }

    // The bytes as hex pairs joined by ':', as in 0A:FF.
    public static char[] toHexColonChars(byte[] bytes, int offset, int length) {
        if (offset < 0 || length < 0) {
            throw new ArrayIndexOutOfBoundsException();
        }
        if (bytes == null || length == 0) {
            return new char[0];
        }
        char[] out = new char[3 * length - 1];
        for (int i = 0; i < length; i++) {
            byte b = bytes[offset + i];
            if (i > 0) {
                out[3 * i - 1] = ':';
            }
            out[3 * i] = HEX[(b >> 4) & 15];
            out[3 * i + 1] = HEX[b & 15];
        }
        return out;
    }

    public static String toHexColonString(byte[] bytes, int offset, int length) {
        return new String(toHexColonChars(bytes, offset, length));
    }

    // Most significant byte first.
    public static byte[] fromLong(long value) {
        byte[] out = new byte[8];
        for (int i = 7; i >= 0; i--) {
            out[i] = (byte) value;
            value >>>= 8;
        }
        return out;
    }

    // False, never an exception, when a range runs past its array.
    public static boolean rangeEquals(byte[] a, int aOffset, byte[] b, int bOffset, int length) {
        if (aOffset < 0 || bOffset < 0 || length < 0 || aOffset > a.length - length || bOffset > b.length - length) {
            return false;
        }
        for (int i = 0; i < length; i++) {
            if (a[aOffset + i] != b[bOffset + i]) {
                return false;
            }
        }
        return true;
    }
}

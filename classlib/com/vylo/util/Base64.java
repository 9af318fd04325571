package com.vylo.util;

import java.io.IOException;

// The standard Base64 alphabet with "=" padding and no line breaks.
public final class Base64 {
    private static final char[] ALPHABET =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/".toCharArray();
    // The 6-bit value of each ASCII character, -1 outside the alphabet.
    private static final int[] VALUES = new int[128];

    static {
        for (int i = 0; i < VALUES.length; i++) {
            VALUES[i] = -1;
        }
        for (int i = 0; i < ALPHABET.length; i++) {
            VALUES[ALPHABET[i]] = i;
        }
    }

    private Base64() {
    }

    public static String encode(byte[] bytes, int offset, int length) {
        char[] out = new char[4 * ((length + 2) / 3)];
        int o = 0;
        int end = offset + length;
        for (int i = offset; i < end; i += 3) {
            int b0 = bytes[i] & 0xff;
            int b1 = i + 1 < end ? bytes[i + 1] & 0xff : 0;
            int b2 = i + 2 < end ? bytes[i + 2] & 0xff : 0;
            out[o++] = ALPHABET[b0 >> 2];
            out[o++] = ALPHABET[((b0 & 3) << 4) | (b1 >> 4)];
            out[o++] = i + 1 < end ? ALPHABET[((b1 & 15) << 2) | (b2 >> 6)] : '=';
            out[o++] = i + 2 < end ? ALPHABET[b2 & 63] : '=';
        }
        return new String(out);
    }

    public static byte[] decode(String s) throws IOException {
        return decodeChars(s, 0, s.length());
    }

    public static byte[] decodeChars(String s, int offset, int length) throws IOException {
        if (length % 4 != 0) {
            throw new IOException("Base64 string length is not multiple of 4");
        }
        int size = 3 * length / 4;
        int end = offset + length;
        if (length > 0 && s.charAt(end - 1) == '=') {
            size--;
            if (s.charAt(end - 2) == '=') {
                size--;
            }
        }
        byte[] out = new byte[size];
        int o = 0;
        for (int i = offset; i < end; i += 4) {
            int s0 = value(s.charAt(i), false);
            int s1 = value(s.charAt(i + 1), false);
            int s2 = value(s.charAt(i + 2), true);
            int s3 = value(s.charAt(i + 3), true);
            if (o < size) {
                out[o++] = (byte) ((s0 << 2) | (s1 >> 4));
            }
            if (o < size) {
                out[o++] = (byte) (((s1 & 15) << 4) | (s2 >> 2));
            }
            if (o < size) {
                out[o++] = (byte) (((s2 & 3) << 6) | s3);
            }
        }
        return out;
    }

    // The 6-bit value of c; "=" counts as 0 where padding may stand.
    private static int value(char c, boolean padding) throws IOException {
        if (padding && c == '=') {
            return 0;
        }
        int v = c < 128 ? VALUES[c] : -1;
        if (v < 0) {
            throw new IOException("Invalid character in Base64 string");
        }
        return v;
    }
}

package com.vylo.pim;

// Base64 of RFC 2045 for the vCard and vCalendar reader: whole text in, no
// line breaks, "=" padding.
public final class Base64Codec {
    static final char[] ALPHABET = new char[65];
    static final byte[] DECODE = new byte[123];

    static {
        String letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
        for (int i = 0; i < DECODE.length; i++) {
            DECODE[i] = -1;
        }
        for (int i = 0; i < 65; i++) {
            ALPHABET[i] = letters.charAt(i);
            if (i < 64) {
                DECODE[ALPHABET[i]] = (byte) i;
            }
        }
    }

    private Base64Codec() {
    }

    public static String encode(byte[] bytes) {
        StringBuffer b = new StringBuffer((bytes.length + 2) / 3 * 4);
        int i = 0;
        for (; i + 2 < bytes.length; i += 3) {
            int b0 = bytes[i] & 0xFF;
            int b1 = bytes[i + 1] & 0xFF;
            int b2 = bytes[i + 2] & 0xFF;
            b.append(ALPHABET[b0 >> 2]).append(ALPHABET[(b0 & 3) << 4 | b1 >> 4])
                .append(ALPHABET[(b1 & 15) << 2 | b2 >> 6]).append(ALPHABET[b2 & 63]);
        }
        int left = bytes.length - i;
        if (left == 1) {
            int b0 = bytes[i] & 0xFF;
            b.append(ALPHABET[b0 >> 2]).append(ALPHABET[(b0 & 3) << 4]).append("==");
        } else if (left == 2) {
            int b0 = bytes[i] & 0xFF;
            int b1 = bytes[i + 1] & 0xFF;
            b.append(ALPHABET[b0 >> 2]).append(ALPHABET[(b0 & 3) << 4 | b1 >> 4]).append(ALPHABET[(b1 & 15) << 2])
                .append('=');
        }
        return b.toString();
    }

    public static String encodeString(String s) {
        return encode(s.getBytes());
    }

    public static int valueOf(char c) {
        if (c > 122 || DECODE[c] < 0) {
            throw new IllegalArgumentException("Illegal character " + c);
        }
        return DECODE[c];
    }

    public static String decode(String s) {
        return new String(decodeChecked(s));
    }

    // The bytes of Base64 text, or null when the text is not Base64.
    public static byte[] decodeBytes(String s) {
        try {
            return decodeChecked(s);
        } catch (IllegalArgumentException e) {
            return null;
        }
    }

    private static byte[] decodeChecked(String s) {
        int length = s.length();
        if (length % 4 != 0) {
            throw new IllegalArgumentException("String length must be a multiple of four.");
        }
        int padding = 0;
        int groups = length / 4;
        if (length > 0) {
            if (s.charAt(length - 1) == '=') {
                padding++;
                groups--;
            }
            if (s.charAt(length - 2) == '=') {
                padding++;
            }
        }
        byte[] out = new byte[length / 4 * 3 - padding];
        int o = 0;
        int i = 0;
        for (int g = 0; g < groups; g++, i += 4) {
            int a = valueOf(s.charAt(i));
            int b = valueOf(s.charAt(i + 1));
            int c = valueOf(s.charAt(i + 2));
            int d = valueOf(s.charAt(i + 3));
            out[o++] = (byte) (a << 2 | b >> 4);
            out[o++] = (byte) (b << 4 | c >> 2);
            out[o++] = (byte) (c << 6 | d);
        }
        if (padding > 0) {
            int a = valueOf(s.charAt(i));
            int b = valueOf(s.charAt(i + 1));
            out[o++] = (byte) (a << 2 | b >> 4);
            if (padding == 1) {
                out[o] = (byte) (b << 4 | valueOf(s.charAt(i + 2)) >> 2);
            }
        }
        return out;
    }
}

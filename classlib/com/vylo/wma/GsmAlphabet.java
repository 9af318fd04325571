package com.vylo.wma;

// The GSM 7-bit default alphabet and its extension table, counted the way
// the native send splits a text: one septet per character, two for an
// extension character (the escape, then its code).
public final class GsmAlphabet {
    private static final char NONE = '\uffff';
    private static final int ESCAPE = 0x1b;

    // Index = septet. The escape, '\u00a4' and '\u00a1' have no character here.
    private static final String DEFAULT = "@\u00a3$\u00a5\u00e8\u00e9\u00f9\u00ec\u00f2\u00c7\n\u00d8\u00f8\r\u00c5\u00e5"
            + "\u0394_\u03a6\u0393\u039b\u03a9\u03a0\u03a8\u03a3\u0398\u039e" + NONE + "\u00c6\u00e6\u00df\u00c9"
            + " !\"#" + NONE + "%&'()*+,-./0123456789:;<=>?"
            + NONE + "ABCDEFGHIJKLMNOPQRSTUVWXYZ\u00c4\u00d6\u00d1\u00dc\u00a7"
            + "\u00bfabcdefghijklmnopqrstuvwxyz\u00e4\u00f6\u00f1\u00fc\u00e0";

    private static final String EXTENSION = "^{}\\[~]|\u20ac";
    private static final byte[] EXTENSION_CODES = {0x14, 0x28, 0x29, 0x2f, 0x3c, 0x3d, 0x3e, 0x40, 0x65};

    private GsmAlphabet() {
    }

    // The septets of s, one per byte into out (when not null); their count,
    // or -1 when some character has no code.
    public static int encode(String s, byte[] out) {
        int n = 0;
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            int code = c == NONE ? -1 : DEFAULT.indexOf(c);
            if (code >= 0) {
                n = put(out, n, code);
                continue;
            }
            int extension = EXTENSION.indexOf(c);
            if (extension < 0) {
                return -1;
            }
            n = put(out, n, ESCAPE);
            n = put(out, n, EXTENSION_CODES[extension]);
        }
        return n;
    }

    private static int put(byte[] out, int n, int septet) {
        if (out != null) {
            out[n] = (byte) septet;
        }
        return n + 1;
    }
}

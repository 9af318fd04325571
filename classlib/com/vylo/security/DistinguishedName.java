package com.vylo.security;

// Attribute values of a distinguished name written so that the separators
// of the name text ('=' and ';' among them) cannot be read into a value.
public final class DistinguishedName {
    private static final char[] HEX = "0123456789ABCDEF".toCharArray();

    private DistinguishedName() {
    }

    public static String escape(String value) {
        if (value == null || value.length() == 0) {
            return value;
        }
        StringBuffer out = new StringBuffer(value.length() + 8);
        int start = 0;
        int end = value.length();
        if (value.charAt(0) == '#') {
            // A leading '#' would read as a hex-encoded value.
            out.append("\\#");
            start = 1;
        } else {
            while (start < end && value.charAt(start) == ' ') {
                start++;
            }
            while (end > start && value.charAt(end - 1) == ' ') {
                end--;
            }
        }
        for (int i = start; i < end; i++) {
            char c = value.charAt(i);
            if (c < 0x20 || c > 0x7e) {
                appendHexEscape(out, c);
            } else {
                if ("\"+,;<=>\\".indexOf(c) >= 0) {
                    out.append('\\');
                }
                out.append(c);
            }
        }
        return out.toString();
    }

    // \XX for a code below 0x100, \XX\XX above.
    private static void appendHexEscape(StringBuffer out, char c) {
        if (c > 0xff) {
            out.append('\\').append(HEX[(c >> 12) & 15]).append(HEX[(c >> 8) & 15]);
        }
        out.append('\\').append(HEX[(c >> 4) & 15]).append(HEX[c & 15]);
    }
}

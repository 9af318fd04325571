package com.vylo.pim;

import com.vylo.io.CharConv;

// Value text helpers of the vCard and vCalendar reader: the backslash
// escapes of vCard 3.0 and of N and ADR elements, and the second reading of
// quoted-printable bytes in the value's character set.
final class VCardText {
    private VCardText() {
    }

    // vCard 3.0 text: "\\", "\n" or "\N", "\;" and "\,". Any other
    // backslash is kept as written.
    static String unescape30(String s) {
        if (s.indexOf('\\') < 0) {
            return s;
        }
        StringBuffer b = new StringBuffer(s.length());
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if (c == '\\' && i + 1 < s.length()) {
                char e = s.charAt(i + 1);
                if (e == '\\' || e == ';' || e == ',') {
                    b.append(e);
                    i++;
                    continue;
                }
                if (e == 'n' || e == 'N') {
                    b.append('\n');
                    i++;
                    continue;
                }
            }
            b.append(c);
        }
        return b.toString();
    }

    // A piece of a list cut at separator in a 2.1 card or a calendar: only
    // the escaped separator and the escaped backslash are read.
    static String unescapeSeparator(String s, char separator) {
        if (s.indexOf('\\') < 0) {
            return s;
        }
        StringBuffer b = new StringBuffer(s.length());
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if (c == '\\' && i + 1 < s.length() && (s.charAt(i + 1) == separator || s.charAt(i + 1) == '\\')) {
                c = s.charAt(++i);
            }
            b.append(c);
        }
        return b.toString();
    }

    // Quoted-printable decodes to one char per byte, and a value with a
    // CHARSET is read one char per byte; those bytes are read again in the
    // charset. Bytes that are not valid UTF-8 when UTF-8 is asked for keep
    // the byte reading. ASCII reads the same in every charset; other bytes
    // in a charset this system lacks give null: the value is dropped.
    static String inCharset(String bytesAsChars, String charset) {
        if (charset == null) {
            return bytesAsChars;
        }
        int n = bytesAsChars.length();
        byte[] bytes = new byte[n];
        boolean ascii = true;
        for (int i = 0; i < n; i++) {
            char c = bytesAsChars.charAt(i);
            if (c > 0xFF) {
                return bytesAsChars;  // not a byte reading
            }
            ascii &= c < 0x80;
            bytes[i] = (byte) c;
        }
        if (ascii) {
            return bytesAsChars;
        }
        String name = CharConv.normalizeName(charset);
        if (name.equals("UTF8") && !isUtf8(bytes)) {
            return bytesAsChars;
        }
        try {
            return new String(bytes, charset);
        } catch (Exception e) {
            return null;
        }
    }

    // Well-formed UTF-8: shortest forms only, no surrogates, at most U+10FFFF.
    static boolean isUtf8(byte[] b) {
        for (int i = 0; i < b.length;) {
            int c = b[i] & 0xFF;
            int more;
            int min;
            if (c < 0x80) {
                i++;
                continue;
            } else if (c >= 0xC2 && c <= 0xDF) {
                more = 1;
                min = 0x80;
            } else if (c >= 0xE0 && c <= 0xEF) {
                more = 2;
                min = 0x800;
            } else if (c >= 0xF0 && c <= 0xF4) {
                more = 3;
                min = 0x10000;
            } else {
                return false;
            }
            if (i + more >= b.length) {
                return false;
            }
            int v = c & (0x3F >> more);
            for (int k = 1; k <= more; k++) {
                int t = b[i + k] & 0xFF;
                if ((t & 0xC0) != 0x80) {
                    return false;
                }
                v = v << 6 | (t & 0x3F);
            }
            if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
                return false;
            }
            i += more + 1;
        }
        return true;
    }
}

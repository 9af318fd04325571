package com.vylo.pim;

import java.io.IOException;
import java.io.Writer;

// Property lines of vCard and vCalendar text. Values that other readers
// would split or trim are protected: vCard 3.0 escapes them (RFC 2426);
// vCard 2.1 and vCalendar 1.0 write them as quoted-printable in the
// writer's own character set.
final class SerialText {
    // Quoted-printable lines stay below the 76 characters of RFC 2045.
    private static final int QP_LINE = 73;
    private static final String HEX = "0123456789ABCDEF";

    private SerialText() {
    }

    // "\;" for the element separator of N and ADR, in every version, and
    // "\\" for a backslash, which would otherwise escape a separator after it.
    static String escapeSemicolons(String s) {
        if (s.indexOf(';') < 0 && s.indexOf('\\') < 0) {
            return s;
        }
        StringBuffer b = new StringBuffer(s.length() + 4);
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if (c == ';' || c == '\\') {
                b.append('\\');
            }
            b.append(c);
        }
        return b.toString();
    }

    // RFC 2426 text: backslash, line breaks, ";" and ",". The buffer is
    // sized for the escapes, so a long value is copied once.
    static String escape30(String s) {
        int escapes = 0;
        for (int i = 0; i < s.length(); i++) {
            if ("\\;,\r\n".indexOf(s.charAt(i)) >= 0) {
                escapes++;
            }
        }
        if (escapes == 0) {
            return s;
        }
        StringBuffer b = new StringBuffer(s.length() + escapes);
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            switch (c) {
            case '\\': b.append("\\\\"); break;
            case ';': b.append("\\;"); break;
            case ',': b.append("\\,"); break;
            case '\r':
                if (i + 1 < s.length() && s.charAt(i + 1) == '\n') {
                    i++;
                }
                b.append("\\n");
                break;
            case '\n': b.append("\\n"); break;
            default: b.append(c); break;
            }
        }
        return b.toString();
    }

    // A value a reader would not get back as it is: line breaks and other
    // control characters end or corrupt the line, and blanks at either end
    // are trimmed.
    static boolean needsQuoting(String s) {
        int n = s.length();
        if (n > 0 && (isBlank(s.charAt(0)) || isBlank(s.charAt(n - 1)))) {
            return true;
        }
        for (int i = 0; i < n; i++) {
            char c = s.charAt(i);
            if ((c < 0x20 && c != '\t') || c == 0x7F) {
                return true;
            }
        }
        return false;
    }

    // A vCard 3.0 value its escapes cannot carry: a CR or another control
    // character than line feed and tab, or nothing but blanks (which a
    // reader takes for no value).
    static boolean needsBase64(String s) {
        boolean blanksOnly = s.length() > 0;
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) {
                return true;
            }
            blanksOnly &= isBlank(c);
        }
        return blanksOnly;
    }

    private static boolean isBlank(char c) {
        return c == ' ' || c == '\t';
    }

    // Quoted-printable of the value's bytes in the encoding, with soft line
    // breaks, written a line at a time; a continuation line never starts
    // with a blank, which a reader would take for folding. ":" is encoded
    // too, so no "END:VCARD" shows in the text for readers that look for it
    // in any line.
    private static void writeQuotedPrintable(Writer out, String s, String encoding) throws IOException {
        byte[] bytes = s.getBytes(encoding);
        char[] line = new char[QP_LINE + 3];
        int n = 0;
        for (int i = 0; i < bytes.length; i++) {
            int v = bytes[i] & 0xFF;
            boolean last = i == bytes.length - 1;
            boolean literal = (v >= 33 && v <= 60 && v != ':') || (v >= 62 && v <= 126)
                || ((v == ' ' || v == '\t') && !last && n > 0);
            int width = literal ? 1 : 3;
            if (n + width > QP_LINE) {
                line[n++] = '=';
                line[n++] = '\r';
                line[n++] = '\n';
                out.write(line, 0, n);
                n = 0;
                if (v == ' ' || v == '\t') {
                    literal = false;
                    width = 3;
                }
            }
            if (literal) {
                line[n++] = (char) v;
            } else {
                line[n++] = '=';
                line[n++] = HEX.charAt(v >> 4);
                line[n++] = HEX.charAt(v & 15);
            }
        }
        out.write(line, 0, n);
    }

    private static boolean isAscii(String s) {
        for (int i = 0; i < s.length(); i++) {
            if (s.charAt(i) > 0x7E) {
                return false;
            }
        }
        return true;
    }

    // One property line; a 2.1 or vCalendar value that needs it goes out as
    // quoted-printable. Those versions read text as ASCII unless told
    // otherwise, so any other character names the writer's character set.
    // The value is written as it is, never joined into a longer string.
    static void writeLine(Writer out, String name, String value, boolean version30, String encoding)
            throws IOException {
        out.write(name);
        if (!version30 && needsQuoting(value)) {
            out.write(";ENCODING=QUOTED-PRINTABLE;CHARSET=" + encoding + ":");
            writeQuotedPrintable(out, value, encoding);
        } else {
            out.write(!version30 && !isAscii(value) ? ";CHARSET=" + encoding + ":" : ":");
            out.write(value);
        }
        out.write("\r\n");
    }

    // Binary values already held as Base64 text go out unchanged; other
    // bytes are encoded.
    static String base64Of(byte[] bytes) {
        int letters = 0;
        for (int i = 0; i < bytes.length; i++) {
            int c = bytes[i] & 0xFF;
            if (c == '\r' || c == '\n' || c == ' ') {
                continue;
            }
            boolean alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
                || c == '+' || c == '/' || c == '=';
            if (!alphabet) {
                return com.vylo.util.Base64.encode(bytes, 0, bytes.length);
            }
            letters++;
        }
        if (letters == 0 || letters % 4 != 0) {
            return com.vylo.util.Base64.encode(bytes, 0, bytes.length);
        }
        StringBuffer b = new StringBuffer(letters);
        for (int i = 0; i < bytes.length; i++) {
            char c = (char) (bytes[i] & 0xFF);
            if (c != '\r' && c != '\n' && c != ' ') {
                b.append(c);
            }
        }
        return b.toString();
    }
}

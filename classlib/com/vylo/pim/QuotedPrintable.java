package com.vylo.pim;

// Quoted-printable of RFC 2045 for the vCard and vCalendar reader. Each
// decoded byte becomes the char of the same code (an ISO-8859-1 reading);
// the builders read those bytes again in the value's character set.
public final class QuotedPrintable {
    private QuotedPrintable() {
    }

    private static int hexValue(char c) {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        return -1;
    }

    // Null when the text is malformed: a dangling "=", or "=" CR without LF.
    public static String decode(String s) {
        if (s == null || s.length() == 0) {
            return "";
        }
        int n = s.length();
        StringBuffer b = new StringBuffer(n);
        for (int i = 0; i < n; i++) {
            char c = s.charAt(i);
            if (c != '=') {
                b.append(c);
                continue;
            }
            if (i + 1 >= n) {
                return null;
            }
            if (s.charAt(i + 1) == '\r') {
                if (i + 2 >= n || s.charAt(i + 2) != '\n') {
                    return null;
                }
                i += 2;  // soft line break
                continue;
            }
            if (i + 2 >= n) {
                return null;
            }
            int high = hexValue(s.charAt(i + 1));
            int low = hexValue(s.charAt(i + 2));
            if (high < 0 || low < 0) {
                b.append('=');  // not an escape: kept as written
                continue;
            }
            b.append((char) (high * 16 + low));
            i += 2;
        }
        return b.toString();
    }
}

package com.vylo.net;

import java.io.IOException;

// What a request may carry: header names that are tokens, values without
// line breaks of their own, and URLs without control characters. Each of
// them would let a caller write request lines of its choosing.
final class HttpFieldSyntax {
    private static final String TOKEN_MARKS = "!#$%&'*+-.^_`|~";

    private HttpFieldSyntax() {
    }

    static boolean isToken(String key) {
        if (key == null || key.length() == 0) {
            return false;
        }
        for (int i = 0; i < key.length(); i++) {
            char c = key.charAt(i);
            boolean alphanumeric = c >= '0' && c <= '9' || c >= 'A' && c <= 'Z' || c >= 'a' && c <= 'z';
            if (!alphanumeric && TOKEN_MARKS.indexOf(c) < 0) {
                return false;
            }
        }
        return true;
    }

    // Tab and visible characters; CR LF only as the start of a folded line
    // (followed by a space or a tab).
    static boolean isValue(String value) {
        if (value == null) {
            return false;
        }
        int length = value.length();
        for (int i = 0; i < length; i++) {
            char c = value.charAt(i);
            if (c == '\r') {
                if (i + 2 >= length || value.charAt(i + 1) != '\n') {
                    return false;
                }
                char next = value.charAt(i + 2);
                if (next != ' ' && next != '\t') {
                    return false;
                }
                i++;
            } else if (c < ' ' && c != '\t' || c == 0x7F) {
                return false;
            }
        }
        return true;
    }

    private static final char[] HEX = "0123456789ABCDEF".toCharArray();

    // A path or query as the request line carries it: blanks and
    // characters beyond ASCII would split or garble the line, so they go
    // percent-encoded (the latter as UTF-8); the rest stays as given.
    static void appendTarget(StringBuffer line, String text) throws IOException {
        byte[] bytes = text.getBytes("UTF-8");
        for (int i = 0; i < bytes.length; i++) {
            int b = bytes[i] & 0xFF;
            if (b > ' ' && b < 0x7F) {
                line.append((char) b);
            } else {
                line.append('%').append(HEX[b >> 4]).append(HEX[b & 15]);
            }
        }
    }

    static boolean hasControl(String text) {
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c < ' ' || c == 0x7F) {
                return true;
            }
        }
        return false;
    }
}

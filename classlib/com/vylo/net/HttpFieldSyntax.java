package com.vylo.net;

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

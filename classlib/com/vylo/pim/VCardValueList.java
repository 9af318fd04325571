package com.vylo.pim;

// A cursor over a value cut at a one-character separator. A separator
// after a backslash is part of the piece: the writers and the store escape
// a ";" inside N and ADR elements that way. next returns null once rest
// holds the last piece.
final class VCardValueList {
    String rest;
    final String separator;

    VCardValueList(String value, String separator) {
        rest = value;
        this.separator = separator;
    }

    String next() {
        if (rest == null || separator == null) {
            return null;
        }
        char sep = separator.charAt(0);
        for (int i = 0; i < rest.length(); i++) {
            char c = rest.charAt(i);
            if (c == '\\') {
                i++;  // the escaped character never separates
            } else if (c == sep) {
                String piece = rest.substring(0, i);
                rest = rest.substring(i + 1);
                return piece;
            }
        }
        return null;
    }
}

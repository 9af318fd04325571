package com.vylo.io;

// The host and port of a network connection name ("host:port", the text
// between "//" and the path), checked before any permission is asked.
final class HostPortSyntax {
    private HostPortSyntax() {
    }

    // False for a malformed text; a port outside 0..65535 throws.
    static boolean check(String text, boolean portRequired) {
        if (text == null) {
            return false;
        }
        if (text.length() == 0) {
            return true;
        }
        int colon = text.indexOf(':');
        String host = colon < 0 ? text : text.substring(0, colon);
        if (colon < 0) {
            if (portRequired) {
                return false;
            }
        } else if (!portOk(text.substring(colon + 1), portRequired)) {
            return false;
        }
        return host.length() == 0 || hostOk(host);
    }

    private static boolean portOk(String portText, boolean portRequired) {
        if (portText.length() == 0) {
            return !portRequired;
        }
        int port;
        try {
            port = Integer.parseInt(portText);
        } catch (NumberFormatException e) {
            return false;
        }
        if (port < 0 || port > 65535) {
            throw new IllegalArgumentException("port " + portText);
        }
        return true;
    }

    // Dotted numbers while every label so far was one, name labels after;
    // four labels that are not all numbers end in a letters-only label, so
    // 1.2.3.256 and a.b.c.d1 are refused.
    private static boolean hostOk(String host) {
        int labels = 0;
        boolean allNumbers = true;
        String last = null;
        int start = 0;
        while (start <= host.length()) {
            int dot = host.indexOf('.', start);
            int end = dot < 0 ? host.length() : dot;
            String label = host.substring(start, end);
            if (label.length() == 0) {
                return false;
            }
            if (!(allNumbers && isByte(label))) {
                allNumbers = false;
                if (!isNameLabel(label)) {
                    return false;
                }
            }
            labels++;
            last = label;
            start = end + 1;
            if (dot < 0) {
                break;
            }
        }
        if (allNumbers && labels >= 2) {
            return true;
        }
        if (!Character.isDigit(last.charAt(0)) && !isLetter(last.charAt(0))) {
            return false;
        }
        return labels != 4 || lettersOnly(last);
    }

    private static boolean isByte(String label) {
        if (label.length() > 3) {
            return false;
        }
        for (int i = 0; i < label.length(); i++) {
            if (!Character.isDigit(label.charAt(i))) {
                return false;
            }
        }
        return Integer.parseInt(label) <= 255;
    }

    private static boolean isNameLabel(String label) {
        int n = label.length();
        if (!letterOrDigit(label.charAt(0)) || !letterOrDigit(label.charAt(n - 1))) {
            return false;
        }
        for (int i = 1; i < n - 1; i++) {
            char c = label.charAt(i);
            if (!letterOrDigit(c) && c != '-') {
                return false;
            }
        }
        return true;
    }

    private static boolean lettersOnly(String label) {
        for (int i = 0; i < label.length(); i++) {
            if (!isLetter(label.charAt(i))) {
                return false;
            }
        }
        return true;
    }

    private static boolean letterOrDigit(char c) {
        return isLetter(c) || Character.isDigit(c);
    }

    private static boolean isLetter(char c) {
        return c >= 'a' && c <= 'z' || c >= 'A' && c <= 'Z';
    }
}

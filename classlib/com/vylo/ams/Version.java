package com.vylo.ams;

// Suite versions: one to three decimal numbers joined by single dots.
public final class Version {
    private Version() {
    }

    // The number of parts of a well-formed version.
    public static int check(String version) {
        int parts = 0;
        int from = 0;
        for (;;) {
            int dot = version.indexOf('.', from);
            String part = dot < 0 ? version.substring(from) : version.substring(from, dot);
            number(part);
            parts++;
            if (parts > 3) {
                throw new NumberFormatException(version);
            }
            if (dot < 0) {
                return parts;
            }
            from = dot + 1;
        }
    }

    // -1, 0 or 1 as a is older, the same or newer than b; a missing part
    // counts as 0, so 1.0 equals 1.0.0.
    public static int compare(String a, String b) {
        if (a == null || b == null) {
            return a == null ? (b == null ? 0 : -1) : 1;
        }
        int[] pa = firstThree(a);
        int[] pb = firstThree(b);
        for (int i = 0; i < 3; i++) {
            if (pa[i] != pb[i]) {
                return pa[i] < pb[i] ? -1 : 1;
            }
        }
        return 0;
    }

    private static int[] firstThree(String version) {
        int[] parts = new int[3];
        int from = 0;
        for (int i = 0; i < 3 && from <= version.length(); i++) {
            int dot = version.indexOf('.', from);
            parts[i] = number(dot < 0 ? version.substring(from) : version.substring(from, dot));
            if (dot < 0) {
                break;
            }
            from = dot + 1;
        }
        return parts;
    }

    // Decimal digits only: no sign, no blank, not empty.
    private static int number(String part) {
        if (part.length() == 0) {
            throw new NumberFormatException("empty version part");
        }
        for (int i = 0; i < part.length(); i++) {
            char c = part.charAt(i);
            if (c < '0' || c > '9') {
                throw new NumberFormatException(part);
            }
        }
        return Integer.parseInt(part);
    }
}

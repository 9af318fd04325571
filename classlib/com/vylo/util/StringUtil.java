package com.vylo.util;

// String routines the class library shares: splitting, filtering, ASCII
// case-insensitive comparison, resource-path normalisation and URI
// unescaping. Pure functions.
public final class StringUtil {
    // The pieces of a split are collected in an array growing by this many.
    private static final int PIECES_STEP = 10;

    private StringUtil() {
    }

    // The pieces of s between the separators. With skipEmpty, runs of
    // separators count as one and no empty piece appears; without it the
    // empty text is one empty piece.
    public static String[] split(String s, char sep, boolean skipEmpty) {
        String[] pieces = new String[PIECES_STEP];
        int count = 0;
        int length = s.length();
        int start = 0;
        while (true) {
            if (skipEmpty) {
                while (start < length && s.charAt(start) == sep) {
                    start++;
                }
                if (start == length) {
                    break;
                }
            }
            if (count == pieces.length) {
                String[] larger = new String[count + PIECES_STEP];
                System.arraycopy(pieces, 0, larger, 0, count);
                pieces = larger;
            }
            int end = s.indexOf(sep, start);
            if (end < 0) {
                pieces[count++] = s.substring(start);
                break;
            }
            pieces[count++] = s.substring(start, end);
            start = end + 1;
        }
        return trimArray(pieces, count);
    }

    // split, every piece trimmed.
    public static String[] splitTrimmed(String s, char sep, boolean skipEmpty) {
        String[] pieces = split(s, sep, skipEmpty);
        for (int i = 0; i < pieces.length; i++) {
            pieces[i] = pieces[i].trim();
        }
        return pieces;
    }

    // The chars of s that occur in set (keep) or do not (!keep), in order;
    // s itself when none is removed.
    public static String filterChars(String s, String set, boolean keep) {
        int length = s.length();
        char[] kept = new char[length];
        int count = 0;
        for (int i = 0; i < length; i++) {
            char c = s.charAt(i);
            if ((set.indexOf(c) >= 0) == keep) {
                kept[count++] = c;
            }
        }
        return count == length ? s : new String(kept, 0, count);
    }

    // a itself when it holds n elements, else its first n.
    public static String[] trimArray(String[] a, int n) {
        if (a.length == n) {
            return a;
        }
        String[] trimmed = new String[n];
        System.arraycopy(a, 0, trimmed, 0, n);
        return trimmed;
    }

    // Equal ignoring the case of 'a'-'z' only: names in archives and
    // manifests are ASCII, and no locale may change how they compare.
    public static boolean equalsIgnoreCaseAscii(String a, String b) {
        int length = a.length();
        if (length != b.length()) {
            return false;
        }
        for (int i = 0; i < length; i++) {
            char x = a.charAt(i);
            char y = b.charAt(i);
            if (x != y && upperAscii(x) != upperAscii(y)) {
                return false;
            }
        }
        return true;
    }

    private static char upperAscii(char c) {
        return c >= 'a' && c <= 'z' ? (char) (c - 'a' + 'A') : c;
    }

    private static boolean isSeparator(char c) {
        return c == '/' || c == '\\';
    }

    // The path with '/' for every separator, repeated separators and "."
    // segments dropped and each ".." taking the segment before it along. A
    // ".." with nothing before it climbs above the root: climbs[0] receives
    // their number, and without climbs any climb is an error. The last
    // segment is kept as it is.
    public static String normalizePath(String path, int[] climbs) {
        int length = path.length();
        char[] out = new char[length];
        int count = 0;
        int root = 0;     // 1 when the path starts at a separator
        int segment = 0;  // where the segment being copied starts in out
        int climbed = 0;
        for (int i = 0; i < length; i++) {
            char c = path.charAt(i);
            if (!isSeparator(c)) {
                out[count++] = c;
                continue;
            }
            if (i == 0) {
                out[count++] = '/';
                root = 1;
                segment = 1;
                continue;
            }
            if (isSeparator(path.charAt(i - 1))) {
                continue;
            }
            int segmentLength = count - segment;
            if (segmentLength == 1 && out[segment] == '.') {
                count = segment;
            } else if (segmentLength == 2 && out[segment] == '.' && out[segment + 1] == '.') {
                if (segment > root) {
                    // Back to the start of the segment before, past its '/'.
                    int previous = segment - 1;
                    while (previous > root && out[previous - 1] != '/') {
                        previous--;
                    }
                    count = previous;
                    segment = previous;
                } else {
                    if (climbs == null) {
                        throw new IllegalArgumentException();
                    }
                    climbed++;
                    count = segment;
                }
            } else {
                out[count++] = '/';
                segment = count;
            }
        }
        if (climbs != null) {
            climbs[0] = climbed;
        }
        return new String(out, 0, count);
    }

    // s with every "%hh" replaced by the char of that value (one char per
    // escape, no UTF-8 decoding).
    public static String unescapeURI(String s) {
        int length = s.length();
        char[] out = new char[length];
        int count = 0;
        for (int i = 0; i < length; i++) {
            char c = s.charAt(i);
            if (c != '%') {
                out[count++] = c;
                continue;
            }
            if (length - i - 1 < 2) {
                throw new IllegalArgumentException("Incomplete URI escape sequence in ");
            }
            int high = Character.digit(s.charAt(i + 1), 16);
            int low = Character.digit(s.charAt(i + 2), 16);
            if (high < 0 || low < 0) {
                throw new IllegalArgumentException(s);
            }
            out[count++] = (char) (high * 16 + low);
            i += 2;
        }
        return new String(out, 0, count);
    }
}

// Every public String method over a table of texts: ROM constants, strings
// built at run time, substrings of constants and the empty string, with
// Latin-1 and other chars, at and past the range edges. Only rows the host
// JVM answers the same way are here; non-ASCII output is printed escaped.
public class StringMethods implements Runnable {
    static final String ROM = "Hello, World";
    static final String LATIN = "caf\u00e9 \u00c9t\u00e9";

    String[] texts() {
        StringBuffer built = new StringBuffer();
        built.append("Hel").append('l').append("o, World");
        char[] wide = {'\u20ac', 'x', '\u4e2d', '\u2603'};
        return new String[] {
            ROM, built.toString(), ROM.substring(7), ROM.substring(3, 9), "", new String(),
            LATIN, new String(wide), "  \t pad \n ", "aXbXcX",
        };
    }

    public void run() {
        String[] t = texts();
        for (int i = 0; i < t.length; i++) {
            row(i, t[i]);
        }
        comparisons(t);
        searches();
        builders();
        encodings();
        nulls();
        hashes();
    }

    // Hashes of every prefix and suffix of a text, called through String and
    // through Object.
    void hashes() {
        String text = "The quick brown fox jumps over \u4e2d\u6587 lazy";
        int acc = 0;
        boolean same = true;
        for (int n = 0; n <= text.length(); n++) {
            String[] parts = { text.substring(0, n), text.substring(text.length() - n) };
            for (int k = 0; k < parts.length; k++) {
                Object o = parts[k];
                same &= o.hashCode() == parts[k].hashCode();
                acc = acc * 31 + parts[k].hashCode();
            }
        }
        say("hashes " + acc + " " + same);
    }

    void row(int i, String s) {
        int n = s.length();
        say(i + " text=" + esc(s) + " length=" + n + " hash=" + s.hashCode());
        say(i + " charAt " + at(s, 0) + " " + at(s, n - 1) + " " + at(s, n) + " " + at(s, -1));
        say(i + " indexOf " + s.indexOf('l') + " " + s.indexOf('l', 4) + " " + s.indexOf('l', -3) + " "
                + s.indexOf('l', n) + " " + s.indexOf('\u4e2d') + " " + s.indexOf("o") + " " + s.indexOf("World")
                + " " + s.indexOf("ld", 3) + " " + s.indexOf("x", 100) + " " + s.indexOf("", 0) + " "
                + s.indexOf("", -5));
        say(i + " lastIndexOf " + s.lastIndexOf('l') + " " + s.lastIndexOf('l', 3) + " " + s.lastIndexOf('l', -1)
                + " " + s.lastIndexOf('l', 100) + " " + s.lastIndexOf('X'));
        say(i + " substring " + sub(s, 0, n) + " " + sub(s, 1, n) + " " + sub(s, 2, 3) + " " + sub(s, n, n) + " "
                + sub(s, -1, 2) + " " + sub(s, 2, 1) + " " + sub(s, 0, n + 1) + " same=" + (s.substring(0) == s));
        say(i + " trim=" + esc(s.trim()) + " same=" + (s.trim() == s) + " upper=" + esc(s.toUpperCase()) + " lower="
                + esc(s.toLowerCase()));
        say(i + " replace=" + esc(s.replace('l', 'L')) + " same=" + (s.replace('#', '!') == s) + " concat="
                + esc(s.concat("!")) + " concatEmpty=" + (s.concat("") == s) + " emptyConcat="
                + esc("".concat(s)));
        say(i + " starts " + s.startsWith("Hel") + " " + s.startsWith("") + " " + s.startsWith("lo", 3) + " "
                + s.startsWith("lo", -1) + " " + s.startsWith("o", n) + " ends " + s.endsWith("ld") + " "
                + s.endsWith("") + " " + s.endsWith(s));
        char[] chars = s.toCharArray();
        say(i + " chars=" + esc(new String(chars)) + " equal=" + s.equals(new String(chars)) + " toString="
                + (s.toString() == s) + " copy=" + s.equals(new String(s)));
        say(i + " getChars " + getChars(s, 0, n, 0) + " " + getChars(s, 1, 3, 2) + " " + getChars(s, -1, 2, 0)
                + " " + getChars(s, 2, 1, 0) + " " + getChars(s, 0, n + 1, 0) + " " + getChars(s, 0, 0, -1));
        String tail = s + s + s;
        tail = tail.substring(n > 0 ? 1 : 0);
        say(i + " getChars of a part " + getChars(tail, 1, Math.min(4, tail.length()), 3) + " "
                + getChars(tail, 0, Math.min(9, tail.length()), 1) + " " + getChars(tail, 2, Math.min(11, tail.length()), 0));
    }

    void comparisons(String[] t) {
        for (int i = 0; i < t.length; i++) {
            StringBuffer line = new StringBuffer("cmp " + i + ":");
            for (int j = 0; j < t.length; j++) {
                line.append(' ').append(t[i].compareTo(t[j])).append(t[i].equals(t[j]) ? "=" : "")
                        .append(t[i].equalsIgnoreCase(t[j]) ? "~" : "");
            }
            say(line.toString());
        }
        say("compareTo " + "ab".compareTo("abc") + " " + "abc".compareTo("ab") + " " + "b".compareTo("abc") + " "
                + "\u00e9".compareTo("e") + " " + "".compareTo("") + " " + ROM.compareTo(ROM));
        say("equals " + ROM.equals(null) + " " + ROM.equals(new Object()) + " " + ROM.equals("Hello") + " "
                + ROM.equalsIgnoreCase(null) + " " + "CAF\u00c9".equalsIgnoreCase("caf\u00e9") + " "
                + "Ab".equalsIgnoreCase("aB") + " " + "a".equalsIgnoreCase("b"));
        say("regionMatches " + ROM.regionMatches(false, 7, "World", 0, 5) + " "
                + ROM.regionMatches(false, 7, "world", 0, 5) + " " + ROM.regionMatches(true, 7, "wORLD", 0, 5) + " "
                + ROM.regionMatches(true, -1, "H", 0, 1) + " " + ROM.regionMatches(false, 0, "H", -1, 1) + " "
                + ROM.regionMatches(false, 10, "ld!", 0, 3) + " " + ROM.regionMatches(false, 10, "xld", 1, 2) + " "
                + ROM.regionMatches(false, 0, "Hel", 1, 3) + " " + LATIN.regionMatches(true, 5, "\u00e9T\u00c9", 0, 3)
                + " " + ROM.regionMatches(false, 0, "Hello", 0, 0));
    }

    void searches() {
        String abc = "abc";
        say("indexOf empty " + "".indexOf("", 0) + " " + abc.indexOf("", -5) + " " + abc.indexOf("", 1) + " "
                + abc.indexOf("", 2) + " " + "".indexOf('a') + " " + "".indexOf("a") + " " + "".lastIndexOf('a'));
        say("indexOf " + "aaab".indexOf("aab") + " " + "abababc".indexOf("abc") + " " + "abab".indexOf("ab", 1) + " "
                + "abc".indexOf("abcd") + " " + "abc".indexOf("c", 2) + " " + "abc".indexOf("bc", 2));
        String empty = new String();
        say("empty " + empty.length() + " " + empty.startsWith("a") + " " + empty.endsWith("a") + " "
                + empty.startsWith("") + " " + empty.equals("") + " " + empty.hashCode() + " "
                + (empty.trim() == empty) + " " + empty.toUpperCase().length());
        say("case " + esc("\u00e9t\u00e9 \u00e0 Z\u00fcrich".toUpperCase()) + " "
                + esc("\u00c9T\u00c9 \u00c0 Z\u00dcRICH".toLowerCase()) + " " + esc("x\u00d7\u00f7y".toUpperCase()));
        say("valueOf " + String.valueOf((Object) null) + " " + String.valueOf(true) + " " + String.valueOf(false) + " "
                + String.valueOf('q') + " " + String.valueOf(-42) + " " + String.valueOf(1234567890123L) + " "
                + String.valueOf(new char[] {'a', 'b', 'c'}) + " " + String.valueOf(new char[] {'a', 'b', 'c'}, 1, 2)
                + " " + String.valueOf(new StringBuffer("sb")));
        say("chars ctor " + ctor(new char[] {'a', 'b'}, 0, 2) + " " + ctor(new char[] {'a', 'b'}, 2, 0) + " "
                + ctor(new char[] {'a', 'b'}, -1, 1) + " " + ctor(new char[] {'a', 'b'}, 1, 2) + " "
                + ctor(new char[] {'a', 'b'}, 0, -1));
        say("substring of constant " + ROM.substring(7).substring(1, 3) + " " + ROM.substring(7).indexOf("ld") + " "
                + ROM.substring(7).equals("World") + " " + ROM.substring(7).hashCode() + " "
                + "World".hashCode());
    }

    void builders() {
        StringBuffer b = new StringBuffer("abc");
        String s = new String(b);
        b.setCharAt(0, 'X');
        say("from buffer " + s + " " + b + " " + new String(b));
    }

    void encodings() {
        String s = "A\u00e9\u0100B";
        say("getBytes latin1 " + bytes(s, "ISO-8859-1") + " " + bytes(s, "iso_8859_1") + " " + bytes(s, "ISO8859_1")
                + " " + bytes("AB\u0100", "US-ASCII") + " " + bytes(s, "no-such-encoding"));
        say("getBytes default " + hex("AB".getBytes()) + " " + hex("".getBytes()) + " " + new String(new byte[] {72, 105})
                + " " + new String(new byte[] {72, 105, 33}, 1, 2));
        byte[] raw = {65, (byte) 0xe9, (byte) 0xff, 0, 66};
        say("bytes ctor " + decode(raw, 1, 3, "ISO-8859-1")
                + " " + decode(raw, 0, 5, "iso-8859-1") + " " + decode(raw, 3, 3, "ISO-8859-1") + " "
                + decode(raw, -1, 2, "ISO-8859-1") + " " + decode(raw, 0, 1, "no-such-encoding"));
    }

    void nulls() {
        String s = ROM;
        String none = null;
        say("nulls " + npe(s, none, 0) + npe(s, none, 1) + npe(s, none, 2) + npe(s, none, 3) + npe(s, none, 4)
                + npe(s, none, 5) + npe(s, none, 7) + npe(s, none, 8) + npe(s, none, 9) + " " + none);
    }

    static String npe(String s, String none, int op) {
        try {
            switch (op) {
                case 0: return "" + s.compareTo(none);
                case 1: return "" + s.startsWith(none);
                case 2: return "" + s.endsWith(none);
                case 3: return "" + s.indexOf(none);
                case 4: return "" + s.concat(none);
                case 5: return "" + s.regionMatches(true, 0, none, 0, 1);
                case 7: return "" + new String((char[]) null);
                case 8: return "" + s.getBytes(none);
                default: return "" + s.startsWith(none, -1);
            }
        } catch (NullPointerException e) {
            return "N";
        } catch (Exception e) {
            return "E";
        }
    }

    static String at(String s, int i) {
        try {
            return esc(String.valueOf(s.charAt(i)));
        } catch (StringIndexOutOfBoundsException e) {
            return "SIOOBE";
        }
    }

    static String sub(String s, int b, int e) {
        try {
            return "[" + esc(s.substring(b, e)) + "]";
        } catch (StringIndexOutOfBoundsException x) {
            return "SIOOBE";
        }
    }

    static String ctor(char[] c, int off, int n) {
        try {
            return "[" + new String(c, off, n) + "]";
        } catch (StringIndexOutOfBoundsException x) {
            return "SIOOBE";
        }
    }

    // The destination is long enough: only the source range can fail.
    static String getChars(String s, int b, int e, int d) {
        char[] dst = new char[20];
        try {
            s.getChars(b, e, dst, d);
            return "[" + esc(new String(dst, d, e - b)) + "]";
        } catch (StringIndexOutOfBoundsException x) {
            return "SIOOBE";
        }
    }

    static String bytes(String s, String enc) {
        try {
            return hex(s.getBytes(enc));
        } catch (java.io.UnsupportedEncodingException e) {
            return "UEE";
        }
    }

    static String decode(byte[] b, int off, int n, String enc) {
        try {
            return esc(new String(b, off, n, enc));
        } catch (java.io.UnsupportedEncodingException e) {
            return "UEE";
        } catch (StringIndexOutOfBoundsException e) {
            return "SIOOBE";
        }
    }

    static String hex(byte[] b) {
        StringBuffer out = new StringBuffer("<");
        for (int i = 0; i < b.length; i++) {
            out.append(i > 0 ? " " : "").append(Integer.toHexString(b[i] & 0xff));
        }
        return out.append('>').toString();
    }

    // Chars outside printable ASCII as \\uXXXX, so both runtimes print the same bytes.
    static String esc(String s) {
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if (c >= 0x20 && c < 0x7f) {
                out.append(c);
            } else {
                String h = Integer.toHexString(c);
                out.append("\\u");
                for (int k = h.length(); k < 4; k++) {
                    out.append('0');
                }
                out.append(h);
            }
        }
        return out.toString();
    }

    static void say(String line) {
        System.out.println(line);
    }
}

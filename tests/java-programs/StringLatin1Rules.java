// Where this runtime's String and StringBuffer deliberately answer otherwise
// than a desktop JVM: Latin-1 case rules, a copy from toUpperCase whenever a
// char is not upper case already, the empty-pattern and zero-length rules of
// indexOf and regionMatches, the exception classes of the range checks, and
// ISO-8859-1 as the default encoding (US-ASCII taken as Latin-1).
public class StringLatin1Rules implements Runnable {
    public void run() {
        String[] texts = {"\u00ff", "\u00df", "\u00b5", "\u00aa\u00ba", "\u00e9\u00c9", "\u0101\u0100", "a\u0178"};
        for (int i = 0; i < texts.length; i++) {
            String s = texts[i];
            say(esc(s) + " upper=" + esc(s.toUpperCase()) + " lower=" + esc(s.toLowerCase()) + " isLower="
                    + Character.isLowerCase(s.charAt(0)) + " isUpper=" + Character.isUpperCase(s.charAt(0)));
        }
        String upper = "ALREADY";
        String built = new StringBuffer("ALL").append("CAPS").toString();
        say("same object " + (upper.toUpperCase() == upper) + " " + (built.toUpperCase() == built) + " "
                + ("A1".toUpperCase() == "A1") + " " + ("A B".toUpperCase() == "A B") + " "
                + ("lower".toLowerCase() == "lower") + " " + ("".toUpperCase() == ""));
        say("ignore case " + "\u00ff".equalsIgnoreCase("\u0178") + " " + "\u00e9".equalsIgnoreCase("\u00c9") + " "
                + "\u00b5".equalsIgnoreCase("\u039c"));
        String abc = "abc";
        say("indexOf empty " + "".indexOf("", 0) + " " + abc.indexOf("", 3) + " " + abc.indexOf("", 5) + " "
                + abc.indexOf("", -5) + " " + abc.indexOf("", 1));
        say("regionMatches " + abc.regionMatches(false, -1, "x", 0, 0) + " " + abc.regionMatches(true, -1, "abc", 0, 1)
                + " " + abc.regionMatches(false, 0, null, 0, 0) + " " + abc.regionMatches(false, 5, "x", 9, -2));
        say("getChars short " + stringGetChars() + " " + bufferGetChars() + " " + appendRange());
        say("default bytes " + hex("\u00ff\u0100A".getBytes()) + " " + esc(new String(new byte[] {(byte) 0xe9, 0x41})));
        say("ascii as latin1 " + hex(bytes("\u00e9\u0100", "US-ASCII")) + " " + hex(bytes("\u00e9", "us_ascii")));
    }

    static String stringGetChars() {
        try {
            "abcd".getChars(0, 4, new char[3], 0);
            return "-";
        } catch (ArrayIndexOutOfBoundsException e) {
            return "AIOOBE";
        } catch (StringIndexOutOfBoundsException e) {
            return "SIOOBE";
        }
    }

    static String bufferGetChars() {
        try {
            new StringBuffer("abcd").getChars(0, 4, new char[3], 0);
            return "-";
        } catch (ArrayIndexOutOfBoundsException e) {
            return "AIOOBE";
        } catch (StringIndexOutOfBoundsException e) {
            return "SIOOBE";
        }
    }

    static String appendRange() {
        try {
            new StringBuffer().append(new char[2], 1, 2);
            return "-";
        } catch (ArrayIndexOutOfBoundsException e) {
            return "AIOOBE";
        } catch (StringIndexOutOfBoundsException e) {
            return "SIOOBE";
        }
    }

    static byte[] bytes(String s, String enc) {
        try {
            return s.getBytes(enc);
        } catch (java.io.UnsupportedEncodingException e) {
            return new byte[0];
        }
    }

    static String hex(byte[] b) {
        StringBuffer out = new StringBuffer("<");
        for (int i = 0; i < b.length; i++) {
            out.append(i > 0 ? " " : "").append(Integer.toHexString(b[i] & 0xff));
        }
        return out.append('>').toString();
    }

    static String esc(String s) {
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if (c >= 0x20 && c < 0x7f) {
                out.append(c);
            } else {
                out.append("\\u").append(Integer.toHexString(0x10000 | c).substring(1));
            }
        }
        return out.toString();
    }

    static void say(String line) {
        System.out.println(line);
    }
}

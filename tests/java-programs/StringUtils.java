import com.vylo.util.StringUtil;

// The shared string routines on tables of cases: splitting, filtering,
// ASCII case-insensitive comparison, path normalisation, URI unescaping.
public class StringUtils implements Runnable {
    // Each piece in brackets, chars outside printable ASCII as \\uXXXX.
    private static String show(String s) {
        if (s == null) {
            return "null";
        }
        StringBuffer out = new StringBuffer("[");
        for (int i = 0; i < s.length(); i++) {
            char c = s.charAt(i);
            if (c >= ' ' && c < 0x7f) {
                out.append(c);
            } else {
                String hex = Integer.toHexString(c + 0x10000);
                out.append("\\u").append(hex.substring(1));
            }
        }
        return out.append(']').toString();
    }

    private static String show(String[] pieces) {
        StringBuffer out = new StringBuffer().append(pieces.length).append(':');
        for (int i = 0; i < pieces.length; i++) {
            out.append(' ').append(show(pieces[i]));
        }
        return out.toString();
    }

    private static final String[] SPLITS = {",a,,b,", "", ",,,", "a", " x , y ,,z "};

    private static void splits() {
        for (int i = 0; i < SPLITS.length; i++) {
            String s = SPLITS[i];
            System.out.println("split " + show(s) + " " + show(StringUtil.split(s, ',', false)) + " | skipping "
                    + show(StringUtil.split(s, ',', true)));
        }
        System.out.println("splitTrimmed " + show(StringUtil.splitTrimmed(" x , y ,,z ", ',', true)));
        StringBuffer many = new StringBuffer();
        for (int i = 0; i < 25; i++) {
            many.append(i).append(';');
        }
        many.setLength(many.length() - 1);
        String[] pieces = StringUtil.split(many.toString(), ';', false);
        System.out.println("25 pieces: " + pieces.length + " first " + pieces[0] + " last " + pieces[24]);
        pieces = StringUtil.split(";" + many + ";;", ';', true);
        System.out.println("25 pieces skipping: " + pieces.length + " last " + pieces[24]);
    }

    private static void arrays() {
        String[] ten = StringUtil.split("0123456789", '5', false);
        System.out.println("trimArray same length: " + (StringUtil.trimArray(ten, 2) == ten));
        System.out.println("trimArray shorter: " + show(StringUtil.trimArray(new String[] {"a", "b", "c"}, 1)));
        String word = "abcabc";
        System.out.println("filterChars keep ab " + show(StringUtil.filterChars(word, "ab", true)));
        System.out.println("filterChars drop ab " + show(StringUtil.filterChars(word, "ab", false)));
        System.out.println("filterChars nothing removed gives itself "
                + (StringUtil.filterChars(word, "xyz", false) == word));
    }

    private static final String[][] EQUALS_CASES = {
        {"Meta-INF", "META-inf"}, {"\u00e9", "\u00c9"}, {"abc", "abcd"}, {"a[", "A{"}, {"", ""}, {"z@", "Z@"},
    };

    private static void comparisons() {
        for (int i = 0; i < EQUALS_CASES.length; i++) {
            String a = EQUALS_CASES[i][0];
            String b = EQUALS_CASES[i][1];
            System.out.println("equalsIgnoreCaseAscii " + show(a) + " " + show(b) + " "
                    + StringUtil.equalsIgnoreCaseAscii(a, b));
        }
        try {
            StringUtil.equalsIgnoreCaseAscii("a", null);
            System.out.println("null accepted");
        } catch (NullPointerException e) {
            System.out.println("equalsIgnoreCaseAscii null: NullPointerException");
        }
    }

    private static final String[] PATHS = {
        "a\\b//./c/../d", "/../x", "a/..", "a/../../b", "\\\\x\\.\\y", "./a/./b/.", "/a/b/../../../c", "", "/",
        "a/b/c/../../d/",
    };

    private static void paths() {
        for (int i = 0; i < PATHS.length; i++) {
            String path = PATHS[i];
            int[] climbs = {-1};
            String line = "normalizePath " + show(path) + " " + show(StringUtil.normalizePath(path, climbs))
                    + " climbs " + climbs[0] + ", without climbs ";
            try {
                line += show(StringUtil.normalizePath(path, null));
            } catch (IllegalArgumentException e) {
                line += "IllegalArgumentException " + show(e.getMessage());
            }
            System.out.println(line);
        }
    }

    private static final String[] ESCAPED = {"a%20b", "%4", "%G1", "%C3%A9", "50%", "%7e%7E", "%", "x%2"};

    private static void escapes() {
        for (int i = 0; i < ESCAPED.length; i++) {
            String line = "unescapeURI " + show(ESCAPED[i]) + " ";
            try {
                line += show(StringUtil.unescapeURI(ESCAPED[i]));
            } catch (IllegalArgumentException e) {
                line += "IllegalArgumentException " + show(e.getMessage());
            }
            System.out.println(line);
        }
    }

    public void run() {
        splits();
        arrays();
        comparisons();
        paths();
        escapes();
    }
}

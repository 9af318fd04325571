import com.vylo.ams.TckRunnerChoices;
import com.vylo.util.ObjectList;

// The test runner's starting URL and domain and its lists of choices, from
// its properties (a start domain, "promptForDomain", "URL") and from the
// text of its settings file; then the text it writes back for them.
public class TckRunnerSettings implements Runnable {
    // {start domain, promptForDomain, URL property, settings text}
    static final String[][] CASES = {
        {null, null, null, null},
        {null, "d1, d2", null, null},
        {"given", "d1,d2", null, null},
        {null, null, "http://a/x.jad@trusted, http://b/y.jad", null},
        {null, null, " http://a/x.jad , http://b/y.jad@operator", null},
        {"given", null, "http://a/x.jad@trusted", null},
        {null, "p1", "@lead, http://c/z.jad", null},
        {null, null, "http://a/x.jad", "u1\n#c\n\nu2\ndomains:d1,d2,"},
        {null, null, "http://a/x.jad@d2", " u3 \r\ndomains:,d1,,d2,d3\n# note\nu3\n"},
        {null, null, "http://a/x.jad", "domains:\n\n"},
    };

    static String show(String s) {
        return s == null ? "null" : "'" + s + "'";
    }

    static String show(ObjectList list) {
        StringBuffer out = new StringBuffer("[");
        for (int i = 0; i < list.size(); i++) {
            out.append(i == 0 ? "" : ", ").append(show((String) list.elementAt(i)));
        }
        return out.append(']').toString();
    }

    static String escaped(String text) {
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            out.append(c == '\n' ? "\\n" : c == '\r' ? "\\r" : String.valueOf(c));
        }
        return out.toString();
    }

    public void run() {
        for (int i = 0; i < CASES.length; i++) {
            String[] c = CASES[i];
            TckRunnerChoices choices = new TckRunnerChoices();
            choices.domain = c[0];
            choices.setDomainChoices(c[1]);
            choices.takeUrlProperty(c[2]);
            if (c[3] != null) {
                choices.read(c[3]);
            }
            System.out.println("case " + i + ": url " + show(choices.url) + " domain " + show(choices.domain));
            System.out.println("  urls " + show(choices.urls) + " domains " + show(choices.domains));
            String text = choices.text();
            System.out.println("  file '" + escaped(text) + "'");
            TckRunnerChoices again = new TckRunnerChoices();
            again.read(text);
            boolean same = show(again.urls).equals(show(choices.urls));
            System.out.println("  read back: urls " + (same ? "same" : show(again.urls)) + ", domains "
                    + show(again.domains));
        }
    }
}

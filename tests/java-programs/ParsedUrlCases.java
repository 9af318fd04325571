import com.vylo.ams.Installer;
import com.vylo.io.ParsedURL;

// URLs split into their parts, relative references resolved against a
// base, the texts that are refused, and the origins an update may come from.
public class ParsedUrlCases implements Runnable {
    static final String[] WHOLE = {
        "http://h:8080/a/b?x=1#f", "x", "a/b?c", "http://h/", "http://h", "http://h:", "http://[::1]:80/x",
        "http://1.2.3.4/", "http://host.a.b/", "scheme:text", "file:///tmp/x/a.jad", "http://h:8x/", "http://:80/",
        "http://a b/", "mailto:", "http://Shop.Good.CO.UK./",
    };
    static final String[][] RESOLVE = {
        {"c.jar", "http://h/x/y.jad"}, {"/c.jar", "http://h/x/y.jad"}, {"c.jar", "http://h"},
        {"games/index.html", "http://127.0.0.1:8080/"}, {"?q", "http://h"},
        {"suite.jar", "file:///tmp/x/a.jad"}, {"http://o/c.jar", "http://h/x/y.jad"}, {"?q", "http://h/x/y.jad"},
    };

    // Old descriptor URL, new one: may the update come from there?
    static final String[][] ORIGINS = {
        {"http://www.example.com/a.jad", "http://dl.example.com/b.jad"},
        {"http://www.example.com/a.jad", "http://a.b.EXAMPLE.com/b.jad"},
        {"http://www.example.com/a.jad", "http://www.example.com.evil.net/a.jad"},
        {"http://www.example.com/a.jad", "http://www.other.net/a.jad"},
        {"http://www.example.com/a.jad", "file:///tmp/a.jad"},
        {"file:///tmp/a.jad", "file:///elsewhere/a.jad"},
        {"http://10.0.0.1/a.jad", "http://10.0.0.2/a.jad"},
        {"http://10.0.0.1/a.jad", "http://10.0.0.1:8080/b.jad"},
        {"http://good.com/a.jad", "http://evil.com/a.jad"},
        {"http://good.com/a.jad", "http://a.good.com/a.jad"},
        {"http://a.good.com/a.jad", "http://b.good.com/a.jad"},
        {"http://www.good.com/a.jad", "http://www.evil.com/a.jad"},
        {"http://GOOD.com./a.jad", "https://www.good.COM/a.jad"},
        {"http://localhost/a.jad", "http://otherhost/a.jad"},
        {"http://localhost/a.jad", "http://LocalHost:8080/a.jad"},
        {"http://localhost/a.jad", "http://localhost.evil.com/a.jad"},
        {"http://good.co.uk/a.jad", "http://evil.co.uk/a.jad"},
        {"http://a.good.co.uk/a.jad", "http://b.good.co.uk/a.jad"},
        {"http://shop.good.com.au/a.jad", "http://good.com.au/a.jad"},
        {"http://www.good.ne.jp/a.jad", "http://www.evil.ne.jp/a.jad"},
        {"http://a.good.uk/a.jad", "http://b.good.uk/a.jad"},
        {"http://good.co/a.jad", "http://evil.co/a.jad"},
        {"http://good.com/a.jad", "http://good.com.evil.com/a.jad"},
        {"http://[::1]/a.jad", "http://[::2]/a.jad"},
        {"http://a..com/a.jad", "http://b..com/a.jad"},
        {"http://good.com/a.jad", "http://a b/a.jad"},
    };

    public void run() {
        for (int i = 0; i < WHOLE.length; i++) {
            try {
                ParsedURL u = ParsedURL.parse(WHOLE[i]);
                System.out.println(WHOLE[i] + ": scheme " + u.scheme + " authority " + u.authority + " host " + u.host
                        + " port " + u.port + " path " + u.path + " query " + u.query + " fragment " + u.fragment
                        + " domain " + u.domain + " -> " + u);
            } catch (RuntimeException e) {
                System.out.println(WHOLE[i] + ": " + e.getClass().getName() + " " + e.getMessage());
            }
        }
        ParsedURL split = ParsedURL.parse("http", "//h:8080/a/b?x=1#f");
        System.out.println("split: host " + split.host + " port " + split.port + " path " + split.path + " -> " + split);
        for (int i = 0; i < RESOLVE.length; i++) {
            ParsedURL u = ParsedURL.parse(RESOLVE[i][0]);
            u.resolve(RESOLVE[i][1]);
            System.out.println(RESOLVE[i][0] + " against " + RESOLVE[i][1] + " -> " + u);
        }
        for (int i = 0; i < ORIGINS.length; i++) {
            System.out.println("update of " + ORIGINS[i][0] + " from " + ORIGINS[i][1] + ": "
                    + (Installer.sameOrigin(ORIGINS[i][0], ORIGINS[i][1]) ? "same origin" : "asks"));
        }
    }
}

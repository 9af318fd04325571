import java.io.IOException;
import java.io.Reader;
import java.util.Vector;

import com.vylo.ams.PageLinks;

// The links the web install browser lists for a page: each row a page URL,
// its text and the links expected, as "href -> resolved target 'text'".
public class PageLinkTables implements Runnable {
    static final String HTTP = "http://127.0.0.1:8000/games/";
    static final String FILE = "file:///SD/pages/index.html";
    static final String ROOT = "http://127.0.0.1:8000/";

    static final String[][] CASES = {
        {HTTP, "<A HREF = \"suite.jad\">My Game</A>"},
        {HTTP, "<a href=\"x.jad\" type=\"text/vnd.sun.j2me.app-descriptor\">X</a>"},
        {HTTP, "<a href='single.jad' class=dl>Single</a>"},
        {HTTP, "<a href=page.html>Next&#32;page</a>"},
        {HTTP, "<a href=next.htm title=x>Next</a>"},
        {HTTP, "hhref=x.jad>T<a href=y.jad>Y</a>"},
        {HTTP, "<a href\t \t= x.jar>Tabs</a>"},
        {HTTP, "<a href=a.jar>&#65;&#x42;&#X43;&#;&#x; &amp; D &#65 &#69; & F</a>"},
        {HTTP, "<a href=file:/SD/x.jad>F</a><a href=\"javascript:go('.jad')\">J</a><a href=ok.jad>OK</a>"},
        {FILE, "<a href=file:///SD/x.jad>F</a><a href=http://h/y.jar>H</a><a href=z.jad>Z</a>"},
        {HTTP, "<a href=\"HTTPS://h/Big.JAD\">S</a><a href=/top.jar>Top</a><a href=readme.txt>R</a>"},
        {HTTP, "<a href=x.jad>  \n\t spaced \r\n  out\ttext  </a>"},
        {HTTP, "<a href=x.jad><img src=x.png></a><a href=y.jad>Y</a>"},
        {HTTP, "<a href=\"\">E</a><a href=y.jad>Y</a>"},
        {HTTP, "<a href=x.jad>no end"},
        {HTTP, "<a href=\"x.jad>no end"},
        {HTTP, ""},
        {ROOT, "<a href=\"Two.jad\">Two.jad</a><a href=\"games/more.html\">more.html</a><a href=/top.jar>Top</a>"},
    };

    public void run() {
        for (int i = 0; i < CASES.length; i++) {
            print(CASES[i][1], CASES[i][0], new StringReader(CASES[i][1]));
        }
        print("a 1 MB href, then ok.jad", HTTP,
                new Repeat("<a href=", "a", 1 << 20, ".jad>Big</a><a href=ok.jad>OK</a>"));
        print("a 3000-character text, then ok.jad", HTTP,
                new Repeat("<a href=t.jad>", "t", 3000, "</a><a href=ok.jad>OK</a>"));
        try {
            Vector many = PageLinks.read(new Repeat("", "<a href=s.jad>S</a>", 100000, ""), HTTP);
            System.out.println("100000 links: " + many.size() / 2 + " listed");
        } catch (IOException e) {
            System.out.println("100000 links: " + e);
        }
    }

    static void print(String title, String pageUrl, Reader page) {
        String shown = title.length() > 60 ? title.substring(0, 60) + "..." : title;
        System.out.println(InstallLocationTexts.quote(shown) + " @ " + pageUrl + " ->");
        try {
            Vector links = PageLinks.read(page, pageUrl);
            for (int i = 0; i < links.size(); i += 2) {
                String href = (String) links.elementAt(i);
                System.out.println("    " + InstallLocationTexts.quote(href) + " -> " + PageLinks.resolve(href, pageUrl)
                        + " '" + InstallLocationTexts.quote((String) links.elementAt(i + 1)) + "'");
            }
        } catch (IOException e) {
            System.out.println("    " + e);
        }
    }

    static class StringReader extends Reader {
        private final String text;
        private int at;

        StringReader(String text) {
            this.text = text;
        }

        public int read(char[] buffer, int offset, int length) {
            if (at >= text.length()) {
                return -1;
            }
            int n = Math.min(length, text.length() - at);
            text.getChars(at, at + n, buffer, offset);
            at += n;
            return n;
        }

        public void close() {
        }
    }

    // A prefix, a chunk repeated, a suffix: big pages without big strings.
    static class Repeat extends Reader {
        private final String text;
        private final int chunkLength;
        private final int prefixLength;
        private final long end;
        private long at;
        private final String chunk;

        Repeat(String prefix, String chunk, int times, String suffix) {
            this.text = prefix + suffix;
            this.chunk = chunk;
            this.chunkLength = chunk.length();
            this.prefixLength = prefix.length();
            this.end = prefix.length() + (long) chunk.length() * times + suffix.length();
            this.at = 0;
        }

        public int read(char[] buffer, int offset, int length) {
            int n = 0;
            while (n < length && at < end) {
                buffer[offset + n++] = charAt(at++);
            }
            return n == 0 ? -1 : n;
        }

        private char charAt(long i) {
            if (i < prefixLength) {
                return text.charAt((int) i);
            }
            long inChunks = i - prefixLength;
            long chunksLength = end - text.length();
            if (inChunks < chunksLength) {
                return chunk.charAt((int) (inChunks % chunkLength));
            }
            return text.charAt((int) (prefixLength + inChunks - chunksLength));
        }

        public void close() {
        }
    }
}

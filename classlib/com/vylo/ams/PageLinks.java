package com.vylo.ams;

import java.io.IOException;
import java.io.Reader;
import java.util.Vector;

import com.vylo.io.ParsedURL;

// The links of one page worth offering: descriptors, archives and further
// pages. From a network page only network links are kept, so a page cannot
// make the installer read a local file.
public final class PageLinks {
    static final int MOST_LINKS = 1000;
    private static final String[] SUFFIXES = {".jad", ".jar", ".html", ".htm"};
    private static final String[] PAGE_TYPES = {"text/html", "application/xhtml+xml", "text/vnd.wap.wml"};

    private PageLinks() {
    }

    // href, text, href, text, ... of the listed links, in page order.
    public static Vector read(Reader page, String pageUrl) throws IOException {
        Vector links = new Vector();
        boolean fromNetwork = isNetwork(ParsedURL.parse(pageUrl).scheme);
        LinkScanner scanner = new LinkScanner(page);
        while (links.size() < 2 * MOST_LINKS) {
            String href = scanner.nextHref();
            if (href == null) {
                break;
            }
            boolean hrefTooLong = scanner.lastTooLong();
            String text = scanner.nextText();
            if (text == null) {
                break;
            }
            if (hrefTooLong || scanner.lastTooLong() || !hasSuffix(href)) {
                continue;
            }
            String target = resolve(href, pageUrl);
            if (target == null || (fromNetwork && !isNetwork(ParsedURL.parse(target).scheme))) {
                continue;
            }
            links.addElement(href);
            links.addElement(text);
        }
        return links;
    }

    // A media type (parameters dropped, lower case) that is a web page.
    public static boolean isPageType(String media) {
        for (int i = 0; i < PAGE_TYPES.length; i++) {
            if (PAGE_TYPES[i].equals(media)) {
                return true;
            }
        }
        return false;
    }

    public static boolean isPage(String url) {
        String lower = url.toLowerCase();
        return lower.endsWith(".html") || lower.endsWith(".htm");
    }

    // An href without a scheme taken against the page's URL; null when it
    // cannot be parsed.
    public static String resolve(String href, String pageUrl) {
        try {
            ParsedURL p = ParsedURL.parse(href);
            if (p.scheme != null) {
                return href;
            }
            p.resolve(pageUrl);
            return p.toString();
        } catch (IllegalArgumentException e) {
            return null;
        }
    }

    private static boolean hasSuffix(String href) {
        String lower = href.toLowerCase();
        for (int i = 0; i < SUFFIXES.length; i++) {
            if (lower.endsWith(SUFFIXES[i])) {
                return true;
            }
        }
        return false;
    }

    private static boolean isNetwork(String scheme) {
        return scheme != null && (scheme.equalsIgnoreCase("http") || scheme.equalsIgnoreCase("https"));
    }
}

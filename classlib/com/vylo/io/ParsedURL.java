package com.vylo.io;

// A URL split into its parts and put together again. A plain value: every
// parse fills a fresh object, which a failed parse leaves half filled.
public final class ParsedURL {
    public String scheme;
    // Between "//" and the path, as written (port included).
    public String authority;
    public String path;
    public String query;
    public String fragment;
    public String host;
    public int port = -1;
    // The site the host belongs to, in lower case: its registrable domain
    // (see siteOf); null when there is no host.
    public String domain;

    // Second-level labels under which a two-letter country code registers
    // names: "good.co.uk" and "shop.good.co.uk" belong to the site
    // "good.co.uk", never to "co.uk".
    private static final String[] SECOND_LEVELS = {"ac", "co", "com", "edu", "gov", "ne", "net", "or", "org"};

    private ParsedURL() {
    }

    public static ParsedURL parse(String url) {
        ParsedURL u = new ParsedURL();
        int length = url.length();
        int start = 0;
        for (int i = 0; i < length; i++) {
            char c = url.charAt(i);
            if (c == '#' || c == '/' || c == '?') {
                break;
            }
            if (c == ':') {
                u.scheme = url.substring(0, i);
                if (i == length - 1) {
                    return u;
                }
                start = i + 1;
                break;
            }
        }
        u.parseRest(url, start);
        return u;
    }

    public static ParsedURL parse(String scheme, String rest) {
        ParsedURL u = new ParsedURL();
        u.scheme = scheme;
        u.parseRest(rest, 0);
        return u;
    }

    void parseRest(String text, int start) {
        int length = text.length();
        boolean hasAuthority = text.startsWith("//", start);
        int authorityStart = hasAuthority ? start + 2 : start;
        int endOfQuery = text.indexOf('#', authorityStart);
        if (endOfQuery < 0) {
            endOfQuery = length;
        } else if (endOfQuery + 1 < length) {
            fragment = text.substring(endOfQuery + 1);
        }
        int endOfPath = endOfQuery;
        int question = text.indexOf('?', authorityStart);
        if (question >= 0 && question < endOfQuery) {
            endOfPath = question;
            if (question + 1 < endOfQuery) {
                query = text.substring(question + 1, endOfQuery);
            }
        }
        if (!hasAuthority) {
            if (endOfPath - start >= 2) {
                path = text.substring(start, endOfPath);
            }
            return;
        }
        int pathStart = text.indexOf('/', authorityStart);
        int authorityEnd = endOfPath;
        if (pathStart >= 0 && pathStart < endOfPath) {
            authorityEnd = pathStart;
            if (endOfPath - pathStart >= 2) {
                path = text.substring(pathStart, endOfPath);
            }
        }
        if (authorityEnd <= authorityStart) {
            return;
        }
        authority = text.substring(authorityStart, authorityEnd);
        int colon = authority.lastIndexOf(':');
        if (colon > authority.indexOf(']')) {
            if (colon + 1 < authority.length()) {
                try {
                    port = Integer.parseInt(authority.substring(colon + 1));
                } catch (NumberFormatException e) {
                    throw new IllegalArgumentException("invalid port");
                }
            }
            host = authority.substring(0, colon);
        } else {
            host = authority;
        }
        for (int i = host.length() - 1; i >= 0; i--) {
            char c = host.charAt(i);
            if (c <= 0x20 || c == 0x7F || c == '"' || c == '#' || c == '<' || c == '>' || c > 0xFF) {
                throw new IllegalArgumentException();
            }
        }
        if (host.length() == 0) {
            throw new IllegalArgumentException("empty host");
        }
        domain = siteOf(host.toLowerCase());
    }

    // The last two labels of a name, three when the last is a two-letter
    // country code and the one before it a registration label such as "co"
    // in "co.uk". An address or a name of a single label is its own site:
    // no two such hosts share one, nor do names with an empty label.
    static String siteOf(String host) {
        String name = host.endsWith(".") ? host.substring(0, host.length() - 1) : host;
        if (name.length() == 0 || name.startsWith(".") || name.indexOf("..") >= 0 || isAddress(name)) {
            return host;
        }
        int last = name.lastIndexOf('.');
        if (last < 0) {
            return name;
        }
        int second = name.lastIndexOf('.', last - 1);
        if (second < 0) {
            return name;
        }
        if (name.length() - last - 1 == 2 && isSecondLevel(name.substring(second + 1, last))) {
            second = name.lastIndexOf('.', second - 1);
        }
        return name.substring(second + 1);
    }

    private static boolean isAddress(String host) {
        if (host.charAt(0) == '[') {
            return true;
        }
        for (int i = host.length() - 1; i >= 0; i--) {
            char c = host.charAt(i);
            if (c != '.' && (c < '0' || c > '9')) {
                return false;
            }
        }
        return true;
    }

    private static boolean isSecondLevel(String label) {
        for (int i = 0; i < SECOND_LEVELS.length; i++) {
            if (SECOND_LEVELS[i].equals(label)) {
                return true;
            }
        }
        return false;
    }

    // Completes this relative reference from the base URL.
    public void resolve(String base) {
        resolvePath(parse(base));
    }

    public void resolvePath(ParsedURL base) {
        if (authority != null) {
            return;
        }
        scheme = base.scheme;
        authority = base.authority;
        if (path == null) {
            path = base.path;
            return;
        }
        if (path.startsWith("/")) {
            return;
        }
        // A base of a host alone ("http://h" or "http://h/") stands for its
        // root page.
        if (base.path == null && base.authority != null) {
            path = "/" + path;
            return;
        }
        if (base.path == null || !base.path.startsWith("/")) {
            return;
        }
        path = base.path.substring(0, base.path.lastIndexOf('/')) + "/" + path;
    }

    public String toString() {
        StringBuffer b = new StringBuffer();
        if (scheme != null) {
            b.append(scheme).append("://");
        }
        if (authority != null) {
            b.append(authority);
        }
        if (path != null) {
            b.append(path);
        }
        if (query != null) {
            b.append('?').append(query);
        }
        if (fragment != null) {
            b.append('#').append(fragment);
        }
        return b.toString();
    }
}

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
    // The host after its first '.', for names only (not addresses).
    public String domain;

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
        char first = host.charAt(0);
        if ((first >= '0' && first <= '9') || first == '[') {
            return;
        }
        int dot = host.indexOf('.');
        if (dot >= 0) {
            domain = host.substring(dot + 1);
        }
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
        if (path.startsWith("/") || base.path == null || !base.path.startsWith("/")) {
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

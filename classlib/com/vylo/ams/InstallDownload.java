package com.vylo.ams;

import java.io.IOException;

import javax.microedition.io.HttpConnection;

import com.vylo.io.ParsedURL;
import com.vylo.net.UserAgent;
import com.vylo.util.Base64;

// The HTTP side of the installer's downloads: the request, its redirects,
// retries and authentication, and the checks of the answer before the body
// is copied.
final class InstallDownload {
    private static final int MAX_REDIRECTS = 5;

    private final Installer installer;
    private final String[] acceptTypes;
    private final int serverNotFoundReason;
    private final int notFoundReason;
    private final int wrongTypeReason;

    InstallDownload(Installer installer, String[] acceptTypes, int serverNotFoundReason, int notFoundReason,
            int wrongTypeReason) {
        this.installer = installer;
        this.acceptTypes = acceptTypes;
        this.serverNotFoundReason = serverNotFoundReason;
        this.notFoundReason = notFoundReason;
        this.wrongTypeReason = wrongTypeReason;
    }

    // The connection that answered 200, after redirects and retries; every
    // other answer ends in an exception.
    HttpConnection connect(String url, String[] headerNames, String[] headerValues) throws IOException {
        InstallRequest r = installer.request;
        int redirects = 0;
        int retries = 0;
        for (;;) {
            HttpConnection c = open(url, headerNames, headerValues, r);
            boolean keep = false;
            try {
                int code = responseCode(c);
                if (code >= 300 && code <= 307 && code != 305 && redirects < MAX_REDIRECTS) {
                    String next = redirectTarget(c.getHeaderField("Location"), url);
                    if (next != null) {
                        redirects++;
                        url = next;
                        continue;
                    }
                }
                if (code == 503 && retries < RetryWait.MOST_RETRIES) {
                    String retry = c.getHeaderField("Retry-After");
                    if (retry != null) {
                        retries++;
                        RetryWait.current.await(RetryWait.seconds(retry), r);
                        if (r.cancelled) {
                            installer.sendStatus(2, false);
                            throw new InstallException(74);
                        }
                        continue;
                    }
                }
                failUnlessOk(c, code, url);
                keep = true;
                return c;
            } finally {
                if (!keep) {
                    closeQuietly(c);
                    installer.connection = null;
                }
            }
        }
    }

    private HttpConnection open(String url, String[] headerNames, String[] headerValues, InstallRequest r)
            throws IOException {
        HttpConnection c;
        try {
            c = AmsUtil.openHttp(url, 1);
        } catch (Exception e) {
            throw new InstallException(serverNotFoundReason);
        }
        installer.connection = c;
        try {
            c.setRequestProperty("User-Agent", UserAgent.get());
            for (int i = 0; headerNames != null && i < headerNames.length && headerNames[i] != null; i++) {
                c.setRequestProperty(headerNames[i], headerValues[i]);
            }
            c.setRequestProperty("Accept", joined(acceptTypes));
            c.setRequestMethod(HttpConnection.GET);
            // The user's credentials are for the server they were given with.
            if (r.userName != null && r.password != null && sameOrigin(url, r.url)) {
                c.setRequestProperty("Authorization", "Basic " + basic(r.userName + ":" + r.password));
            }
        } catch (IOException e) {
            closeQuietly(c);
            throw new InstallException(serverNotFoundReason);
        } catch (IllegalArgumentException e) {
            closeQuietly(c);
            throw new InstallException(serverNotFoundReason);
        }
        return c;
    }

    private int responseCode(HttpConnection c) throws IOException {
        try {
            return c.getResponseCode();
        } catch (IOException e) {
            if (installer.isCancelled()) {
                installer.sendStatus(2, false);
                throw new InstallException(74);
            }
            throw new InstallException(serverNotFoundReason);
        }
    }

    private void failUnlessOk(HttpConnection c, int code, String url) throws IOException {
        if (code == 401) {
            String challenge = c.getHeaderField("WWW-Authenticate");
            challenge = challenge == null ? "" : challenge.trim();
            if (!challenge.toLowerCase().startsWith("basic")) {
                throw new InstallException(35);
            }
            throw new InstallException(33, challenge);
        }
        if (code == 403) {
            throw new InstallException(90);
        }
        if (code == 404) {
            throw new InstallException(notFoundReason);
        }
        if (code == 406) {
            throw new InstallException(wrongTypeReason, String.valueOf(code));
        }
        if (code >= 400 && code <= 599) {
            throw new InstallException(89, String.valueOf(code));
        }
        if (code != 200) {
            throw new IOException("Failed to download " + url + " HTTP response code: " + code);
        }
    }

    // The media type, the charset, the encoding and the length of a 200
    // answer; the length is -1 when unknown.
    int checkAnswer(HttpConnection c, boolean skipTypeCheck, String[] charsetOut, int expectedLength)
            throws IOException {
        String type = c.getType();
        if (type != null) {
            int semicolon = type.indexOf(';');
            String media = (semicolon < 0 ? type : type.substring(0, semicolon)).toLowerCase();
            if (!skipTypeCheck && !acceptable(media)) {
                throw new InstallException(wrongTypeReason, media);
            }
        }
        if (charsetOut != null) {
            charsetOut[0] = charset(type);
        }
        if (c.getEncoding() != null) {
            throw new InstallException(45);
        }
        String header = c.getHeaderField("Content-Length");
        if (expectedLength == 0) {
            int length = parsePositive(header);
            return length > 0 ? length : -1;
        }
        if (header != null && !header.equals(String.valueOf(expectedLength))) {
            throw new InstallException(31);
        }
        return expectedLength;
    }

    // A type that is a leading part of an accepted one passes.
    private boolean acceptable(String media) {
        for (int i = 0; i < acceptTypes.length; i++) {
            if (acceptTypes[i].toLowerCase().startsWith(media)) {
                return true;
            }
        }
        return false;
    }

    private static String charset(String type) {
        if (type == null) {
            return null;
        }
        int at = type.indexOf("charset");
        if (at < 0) {
            return null;
        }
        int equals = type.indexOf('=', at);
        if (equals < 0) {
            return null;
        }
        int end = type.indexOf(';', equals);
        return type.substring(equals + 1, end < 0 ? type.length() : end).trim();
    }

    // A relative Location is taken against the URL that answered.
    private static String redirectTarget(String location, String base) {
        if (location == null) {
            return null;
        }
        try {
            ParsedURL p = ParsedURL.parse(location);
            if (p.scheme != null) {
                return location;
            }
            p.resolve(base);
            return p.toString();
        } catch (IllegalArgumentException e) {
            return null;
        }
    }

    // The value of a decimal text of digits only, else 0.
    private static int parsePositive(String text) {
        if (text == null || text.length() == 0) {
            return 0;
        }
        try {
            return Math.max(Installer.parseDecimal(text), 0);
        } catch (NumberFormatException e) {
            return 0;
        }
    }

    static boolean sameOrigin(String a, String b) {
        if (a == null || b == null) {
            return false;
        }
        try {
            ParsedURL x = ParsedURL.parse(a);
            ParsedURL y = ParsedURL.parse(b);
            return x.scheme != null && y.scheme != null && x.host != null && y.host != null
                    && x.scheme.equalsIgnoreCase(y.scheme) && x.host.equalsIgnoreCase(y.host)
                    && port(x) == port(y);
        } catch (IllegalArgumentException e) {
            return false;
        }
    }

    private static int port(ParsedURL u) {
        if (u.port != -1) {
            return u.port;
        }
        return u.scheme.equalsIgnoreCase("https") ? 443 : 80;
    }

    // The low eight bits of each character.
    private static String basic(String text) {
        byte[] bytes = new byte[text.length()];
        for (int i = 0; i < bytes.length; i++) {
            bytes[i] = (byte) text.charAt(i);
        }
        return Base64.encode(bytes, 0, bytes.length);
    }

    private static String joined(String[] types) {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < types.length; i++) {
            if (i > 0) {
                b.append(", ");
            }
            b.append(types[i]);
        }
        return b.toString();
    }

    static void closeQuietly(HttpConnection c) {
        if (c != null) {
            try {
                c.close();
            } catch (IOException e) {
                // nothing more to release
            }
        }
    }
}

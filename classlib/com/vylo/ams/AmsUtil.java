package com.vylo.ams;

import java.io.IOException;

import javax.microedition.io.HttpConnection;

// Small pieces the application manager's classes share.
public final class AmsUtil {
    private static HttpOpener httpOpener;

    private AmsUtil() {
    }

    public static void setHttpOpener(HttpOpener opener) {
        httpOpener = opener;
    }

    // The installer's downloads and the status reports connect here. Until
    // the connector has an HTTP protocol every attempt fails as a
    // connection that cannot be made.
    public static HttpConnection openHttp(String url, int mode) throws IOException {
        HttpOpener opener = httpOpener;
        if (opener == null) {
            throw new IOException("no HTTP connection: " + url);
        }
        return opener.open(url, mode);
    }

    // The runtime's User-Agent header.
    public static String userAgent() {
        return "Vylo Profile/" + property("microedition.profiles", "MIDP-2.0") + " Configuration/"
                + property("microedition.configuration", "CLDC-1.1");
    }

    private static String property(String key, String fallback) {
        String value = System.getProperty(key);
        return value == null ? fallback : value;
    }
}

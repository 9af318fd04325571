package com.vylo.ams;

import java.io.IOException;

import javax.microedition.io.HttpConnection;

// Small pieces the application manager's classes share.
public final class AmsUtil {
    private static HttpOpener httpOpener;
    // When set, every platform request is also written here as one line
    // "code subCode [argument...]", so a run shows what the manager told
    // the platform.
    public static java.io.PrintStream requestLog;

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

    public static int platformRequest(int code, int subCode) {
        return platformRequest(code, subCode, null);
    }

    // Notifications and actions for the platform: the answer is 0 when
    // ignored. The argument is a String, a String[] or null.
    public static int platformRequest(int code, int subCode, Object argument) {
        java.io.PrintStream log = requestLog;
        if (log != null) {
            StringBuffer line = new StringBuffer("platform request ").append(code).append(' ').append(subCode);
            if (argument instanceof String[]) {
                String[] items = (String[]) argument;
                for (int i = 0; i < items.length; i++) {
                    line.append(" \"").append(items[i]).append('"');
                }
            } else if (argument != null) {
                line.append(" \"").append(argument).append('"');
            }
            log.println(line.toString());
        }
        return nativePlatformRequest(code, subCode, argument instanceof String ? argument : null);
    }

    private static native int nativePlatformRequest(int code, int subCode, Object argument);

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

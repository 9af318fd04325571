package com.vylo.net;

// The runtime's User-Agent text, made once from the system properties.
public final class UserAgent {
    private static String value;

    private UserAgent() {
    }

    public static synchronized String get() {
        if (value == null) {
            String configured = System.getProperty("microedition.ua.default");
            value = configured != null ? configured
                    : System.getProperty("microedition.platform") + " Profile/"
                            + System.getProperty("microedition.profiles") + " Configuration/"
                            + System.getProperty("microedition.configuration");
        }
        return value;
    }
}

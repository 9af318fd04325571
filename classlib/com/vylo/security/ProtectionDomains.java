package com.vylo.security;

// The protection domains by number: 0 unsigned suites, 1 third parties with
// a trusted root, 2 the operator, 3 the manufacturer, -1 any unknown name.
public final class ProtectionDomains {
    public static final int UNTRUSTED = 0;
    public static final int TRUSTED = 1;
    public static final int OPERATOR = 2;
    public static final int MANUFACTURER = 3;

    private ProtectionDomains() {
    }

    public static int indexOf(String name) {
        if (name == null) {
            return UNTRUSTED;
        }
        if (name.equals("manufacturer")) {
            return MANUFACTURER;
        }
        if (name.equals("operator")) {
            return OPERATOR;
        }
        if (name.equals("trusted") || name.equals("tcktrusted")) {
            return TRUSTED;
        }
        // "tckma" and "tckma    " (four spaces) among them: unsigned suites.
        if (name.startsWith("tck")) {
            return UNTRUSTED;
        }
        return -1;
    }
}

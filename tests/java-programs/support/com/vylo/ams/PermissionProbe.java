package com.vylo.ams;

import com.vylo.security.PermissionSet;

// Makes permission checks answer for a running suite of a domain whose
// permissions are set one by one ('A' allowed, 'N' refused, 'D' the domain's).
public final class PermissionProbe {
    private PermissionProbe() {
    }

    public static void runWith(String domain, String[] names, char[] states) {
        char[] chars = new char[128];
        for (int i = 0; i < chars.length; i++) {
            chars[i] = 'D';
        }
        for (int i = 0; i < names.length; i++) {
            chars[PermissionSet.indexOf(names[i])] = states[i];
        }
        Suite suite = new Suite();
        suite.permissionSet = new PermissionSet(domain, new String(chars), null);
        TaskManager.currentSuite = suite;
    }

    public static void stop() {
        TaskManager.currentSuite = null;
    }
}

package com.vylo.ams;

import com.vylo.security.PermissionSet;

// Makes a program run as a suite of a domain, signed or not, whose
// permission checks go by the domain's built-in states.
public final class RunningSuites {
    private RunningSuites() {
    }

    public static void runAs(String domain, boolean signed) {
        Suite suite = new Suite();
        suite.setStorage("s1_");
        suite.trusted = signed;
        suite.permissionSet = new PermissionSet(domain, null, null);
        TaskManager.currentSuite = suite;
    }

    public static void none() {
        TaskManager.currentSuite = null;
    }
}

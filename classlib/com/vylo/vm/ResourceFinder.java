package com.vylo.vm;

import java.io.InputStream;

// The running suite's resources. The suite loader installs one when it loads
// or compiles a suite; until then nothing is installed and
// Class.getResourceAsStream finds nothing.
public abstract class ResourceFinder {
    private static ResourceFinder current;

    protected ResourceFinder() {
    }

    public static void install(ResourceFinder finder) {
        current = finder;
    }

    public static ResourceFinder installed() {
        return current;
    }

    // The stream of an entry of the suite, or null.
    public abstract InputStream getResourceAsStream(String name);
}

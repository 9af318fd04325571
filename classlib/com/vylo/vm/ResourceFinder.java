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

    // Classes of a suite are found only through the class registry: a name
    // the registry lacks is not a class of the suite either.
    public final void findClass(String name, boolean initialize) throws ClassNotFoundException {
        throw new ClassNotFoundException(name);
    }
}

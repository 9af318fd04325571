package com.vylo.ams;

// Settings fixed when the runtime was built. The test runner, and every
// option that exists only for it, is compiled into the test image and left
// out of the shipped runtime: there "-domain" could give any suite a
// manufacturer's rights.
public final class BuildSettings {
    private BuildSettings() {
    }

    public static native boolean testRunner();
}

package com.vylo.media;

// Tracing of the media internals, off unless the property
// "com.vylo.media.debug" is "true": a MIDlet's console stays its own.
final class MediaDebug {
    static final boolean ON = "true".equals(System.getProperty("com.vylo.media.debug"));

    private MediaDebug() {
    }

    static void print(String line) {
        if (ON) {
            System.out.println(line);
        }
    }
}

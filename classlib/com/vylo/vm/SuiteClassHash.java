package com.vylo.vm;

import java.io.IOException;

import com.vylo.crypto.Sha1Digest;

// The SHA-1 of a suite's class entries in directory order, each as its
// name's length and UTF-16 units, then its bytes' length and bytes: what
// binds a saved code image to the exact classes it was compiled from.
public final class SuiteClassHash {
    public static final int LENGTH = 20;

    private final Sha1Digest digest = new Sha1Digest();

    static boolean isClassEntry(String name) {
        return name.endsWith(".class");
    }

    // Adds the next class entry; bytes null for an entry without any.
    void add(String name, byte[] bytes) {
        int n = name.length();
        byte[] head = new byte[8 + 2 * n];
        put(head, 0, n);
        for (int i = 0; i < n; i++) {
            char c = name.charAt(i);
            head[4 + 2 * i] = (byte) (c >> 8);
            head[5 + 2 * i] = (byte) c;
        }
        put(head, 4 + 2 * n, bytes == null ? -1 : bytes.length);
        digest.update(head, 0, head.length);
        if (bytes != null && bytes.length > 0) {
            digest.update(bytes, 0, bytes.length);
        }
    }

    byte[] finish() {
        byte[] out = new byte[LENGTH];
        digest.digest(out, 0, 0, out, 0);
        return out;
    }

    public static byte[] of(SuiteClassSource suite) throws IOException {
        SuiteClassHash hash = new SuiteClassHash();
        int count = suite.entryCount();
        for (int i = 0; i < count; i++) {
            String name = suite.entryName(i);
            if (isClassEntry(name)) {
                hash.add(name, suite.readEntry(i));
            }
        }
        return hash.finish();
    }

    private static void put(byte[] b, int at, int w) {
        b[at] = (byte) (w >> 24);
        b[at + 1] = (byte) (w >> 16);
        b[at + 2] = (byte) (w >> 8);
        b[at + 3] = (byte) w;
    }
}

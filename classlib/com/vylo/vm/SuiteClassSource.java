package com.vylo.vm;

import java.io.IOException;

// The entries of a suite the compiler reads, in directory order: their
// names and the bytes of one entry. A JAR is one; tests use folders.
public abstract class SuiteClassSource {
    public abstract int entryCount() throws IOException;

    public abstract String entryName(int i);

    // The entry's bytes, or null when there are none.
    public abstract byte[] readEntry(int i) throws IOException;
}

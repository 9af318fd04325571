package com.vylo.io;

import java.io.OutputStream;

// Drops every byte: System's streams print here until the console is set.
public final class NullOutputStream extends OutputStream {
    public NullOutputStream() {
    }

    public void write(int b) {
    }
}

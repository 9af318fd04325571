package com.vylo.io;

import java.io.OutputStream;
import java.io.PrintStream;

import com.vylo.vm.VM;

// Bytes to the host's console.
public final class ConsoleOutputStream extends OutputStream {
    static {
        PrintStream console = new PrintStream(new ConsoleOutputStream());
        VM.setOut(console);
        VM.setErr(console);
    }

    private ConsoleOutputStream() {
    }

    public void write(int b) {
        putChar(b & 0xff);
    }

    private static native void putChar(int b);
}

package com.vylo.io;

import java.io.OutputStream;
import java.io.PrintStream;

import com.vylo.vm.VM;

// Bytes to the host's console. Its print stream encodes with the default
// converter, or ISO-8859-1 when the default encoding has none
// (CharConv.converterFor), so the console works whatever the encoding.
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

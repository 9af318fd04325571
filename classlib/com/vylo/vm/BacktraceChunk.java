package com.vylo.vm;

// Four return addresses of a Throwable's backtrace, 0 after the last.
final class BacktraceChunk {
    private BacktraceChunk next;
    private int pc0;
    private int pc1;
    private int pc2;
    private int pc3;

    private BacktraceChunk() {
    }
}

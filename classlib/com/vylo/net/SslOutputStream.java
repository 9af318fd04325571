package com.vylo.net;

import java.io.IOException;
import java.io.InterruptedIOException;
import java.io.OutputStream;

// Application data out as records of at most 2048 plaintext bytes.
final class SslOutputStream extends OutputStream {
    private static final int LONGEST_RECORD = 2048;

    private final SslRecord record;
    private final SslStreamConnection connection;
    private final byte[] oneByte = new byte[1];

    SslOutputStream(SslRecord record, SslStreamConnection connection) {
        this.record = record;
        this.connection = connection;
    }

    public void write(int b) throws IOException {
        synchronized (this) {
            oneByte[0] = (byte) b;
            write(oneByte, 0, 1);
        }
    }

    public void write(byte[] b) throws IOException {
        write(b, 0, b.length);
    }

    public synchronized void write(byte[] b, int off, int len) throws IOException {
        if (connection.outputState == SslStreamConnection.CLOSED) {
            throw new InterruptedIOException("Stream closed");
        }
        if (off < 0 || len < 0 || off + len > b.length) {
            throw new IndexOutOfBoundsException();
        }
        while (len > 0) {
            int n = len < LONGEST_RECORD ? len : LONGEST_RECORD;
            record.write(SslRecord.APPLICATION_DATA, b, off, n);
            off += n;
            len -= n;
        }
    }

    public void close() throws IOException {
        connection.closeOutput();
    }
}

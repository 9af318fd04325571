package com.vylo.net;

import java.io.IOException;
import java.io.InputStream;
import java.io.InterruptedIOException;

// The decrypted application data of an SSL connection. A read returns at
// most what is left of one record.
final class SslInputStream extends InputStream {
    private final SslRecord record;
    private final SslStreamConnection connection;
    private int position;
    private int remaining;
    private boolean endOfStream;

    SslInputStream(SslRecord record, SslStreamConnection connection) {
        this.record = record;
        this.connection = connection;
    }

    private void refill(boolean blocking) throws IOException {
        if (endOfStream) {
            return;
        }
        record.handleRecord(blocking, SslRecord.APPLICATION_DATA);
        int length = record.currentPlaintextLength();
        if (length == -1) {
            endOfStream = true;
            return;
        }
        remaining = length;
        position = 0;
    }

    private void ensureOpen() throws IOException {
        if (connection.inputState == SslStreamConnection.CLOSED) {
            throw new InterruptedIOException("Stream closed");
        }
    }

    public synchronized int read() throws IOException {
        ensureOpen();
        if (remaining == 0) {
            refill(true);
            if (remaining == 0) {
                return -1;
            }
        }
        remaining--;
        return record.currentBody()[position++] & 0xff;
    }

    public int read(byte[] b) throws IOException {
        return read(b, 0, b.length);
    }

    public synchronized int read(byte[] b, int off, int len) throws IOException {
        ensureOpen();
        if (off < 0 || len < 0 || off + len > b.length) {
            throw new IndexOutOfBoundsException();
        }
        if (len == 0) {
            return 0;
        }
        if (remaining == 0) {
            refill(true);
            if (remaining == 0) {
                return -1;
            }
        }
        int n = len < remaining ? len : remaining;
        System.arraycopy(record.currentBody(), position, b, off, n);
        position += n;
        remaining -= n;
        return n;
    }

    // Never blocks: a record only partly arrived waits in the record layer.
    public synchronized int available() throws IOException {
        ensureOpen();
        if (remaining == 0) {
            refill(false);
        }
        return remaining;
    }

    public void close() throws IOException {
        connection.closeInput();
    }
}

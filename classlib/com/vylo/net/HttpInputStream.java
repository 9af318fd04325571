package com.vylo.net;

import java.io.IOException;
import java.io.InputStream;
import java.io.InterruptedIOException;

// The response body as the application reads it: checks its own state and
// the caller's range, and leaves the reading to the connection.
public class HttpInputStream extends InputStream {
    private HttpClientConnection connection;
    private final byte[] one = new byte[1];

    HttpInputStream(HttpClientConnection connection) {
        this.connection = connection;
    }

    public int read(byte[] b, int off, int len) throws IOException {
        HttpClientConnection c = connection;
        if (c == null) {
            throw new InterruptedIOException("Stream closed");
        }
        if (len == 0) {
            return 0;
        }
        checkRange(b, off, len);
        return c.readBytes(b, off, len);
    }

    public int read() throws IOException {
        int n = read(one, 0, 1);
        return n > 0 ? one[0] & 0xFF : -1;
    }

    public int available() throws IOException {
        HttpClientConnection c = connection;
        if (c == null) {
            throw new InterruptedIOException("Stream closed");
        }
        return c.available();
    }

    public void close() throws IOException {
        HttpClientConnection c = connection;
        if (c != null) {
            connection = null;
            c.inputStreamClosed();
        }
    }

    static void checkRange(byte[] b, int off, int len) {
        int length = b.length;
        if (off < 0 || off >= length || len < 0 || len - 1 >= length || off + len - 1 < 0 || off + len - 1 >= length) {
            throw new ArrayIndexOutOfBoundsException();
        }
    }
}

package com.vylo.net;

import java.io.IOException;
import java.io.InterruptedIOException;
import java.io.OutputStream;

// The request body as the application writes it; the connection buffers
// it and decides between a length and chunks.
public class HttpOutputStream extends OutputStream {
    private HttpClientConnection connection;
    private final byte[] one = new byte[1];

    HttpOutputStream(HttpClientConnection connection) {
        this.connection = connection;
    }

    public void write(byte[] b, int off, int len) throws IOException {
        HttpClientConnection c = connection;
        if (c == null) {
            throw new InterruptedIOException("Stream closed");
        }
        if (len == 0) {
            return;
        }
        HttpInputStream.checkRange(b, off, len);
        int done = 0;
        try {
            while (done < len) {
                if (connection == null) {
                    throw new InterruptedIOException("Stream closed");
                }
                done += c.writeBytes(b, off + done, len - done);
            }
        } catch (RuntimeException e) {
            if (connection == null) {
                throw new InterruptedIOException("Stream closed");
            }
            throw e;
        } catch (IOException e) {
            // A close from another thread ends the write, whatever it threw.
            if (connection == null) {
                throw new InterruptedIOException("Stream closed");
            }
            throw e;
        }
    }

    public void write(int b) throws IOException {
        one[0] = (byte) b;
        write(one, 0, 1);
    }

    public void flush() throws IOException {
        HttpClientConnection c = connection;
        if (c == null) {
            throw new InterruptedIOException("Stream closed");
        }
        c.flushOutput();
    }

    public void close() throws IOException {
        HttpClientConnection c = connection;
        if (c != null) {
            connection = null;
            c.outputStreamClosed();
        }
    }
}

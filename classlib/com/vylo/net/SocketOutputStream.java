package com.vylo.net;

import com.vylo.vm.AsyncNative;
import java.io.IOException;
import java.io.OutputStream;

// The output of a socket connection; nothing is buffered on this side.
class SocketOutputStream extends OutputStream {
    final SocketConnectionImpl connection;
    private final byte[] one = new byte[1];

    SocketOutputStream(SocketConnectionImpl connection) {
        this.connection = connection;
    }

    public synchronized void write(byte[] b, int off, int len) throws IOException {
        if (connection.outputState != SocketConnectionImpl.OPENED) {
            throw new IOException("Stream closed");
        }
        if (b == null) {
            throw new NullPointerException();
        }
        if (len == 0) {
            return;
        }
        int done = 0;
        do {
            done += writeBytes(b, off + done, len - done);
        } while (done < len);
    }

    public synchronized void write(int b) throws IOException {
        one[0] = (byte) b;
        write(one, 0, 1);
    }

    int writeBytes(byte[] b, int off, int len) throws IOException {
        int result = -1;
        while (AsyncNative.step()) {
            if (connection.outputState == SocketConnectionImpl.OPENED) {
                result = nativeWrite(connection, b, off, len);
            }
        }
        if (connection.outputState == SocketConnectionImpl.CLOSED) {
            result = -260;
        }
        return SocketConnectionImpl.raiseNativeError(result);
    }

    public synchronized void flush() throws IOException {
        flushSocket();
    }

    // Without the lock: the stream's close runs while a write may wait.
    void flushSocket() throws IOException {
        if (connection.outputState != SocketConnectionImpl.OPENED) {
            throw new IOException("Stream closed");
        }
        int result = -1;
        while (AsyncNative.step()) {
            if (connection.outputState == SocketConnectionImpl.OPENED) {
                result = nativeFlush(connection);
            }
        }
        if (connection.outputState == SocketConnectionImpl.CLOSED) {
            result = -260;
        }
        SocketConnectionImpl.raiseNativeError(result);
    }

    public void close() throws IOException {
        connection.closeOutput(this);
    }

    private static native int nativeWrite(StreamConnectionBase connection, byte[] b, int off, int len);

    private static native int nativeFlush(StreamConnectionBase connection);
}

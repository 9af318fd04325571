package com.vylo.net;

import com.vylo.vm.AsyncNative;
import java.io.IOException;
import java.io.InputStream;

// The input of a socket connection, read straight from the socket.
class SocketInputStream extends InputStream {
    final SocketConnectionImpl connection;
    private boolean endOfStream;
    private final byte[] one = new byte[1];

    SocketInputStream(SocketConnectionImpl connection) {
        this.connection = connection;
    }

    public synchronized int read(byte[] b, int off, int len) throws IOException {
        if (connection.inputState != SocketConnectionImpl.OPENED) {
            throw new IOException("Stream closed");
        }
        if (endOfStream) {
            return -1;
        }
        if (b == null) {
            throw new NullPointerException();
        }
        if (len == 0) {
            return 0;
        }
        if (len < 0) {
            throw new IndexOutOfBoundsException();
        }
        int n;
        do {
            n = readBytes(b, off, len);
        } while (n == 0);
        if (n < 0) {
            endOfStream = true;
        }
        return n;
    }

    public synchronized int read() throws IOException {
        int n = read(one, 0, 1);
        return n == 1 ? one[0] & 255 : n;
    }

    // Bytes read, or -1 at the end of the stream; a close by another thread
    // while it waits ends it with InterruptedIOException.
    int readBytes(byte[] b, int off, int len) throws IOException {
        int result = -1;
        while (AsyncNative.step()) {
            if (connection.inputState == SocketConnectionImpl.OPENED) {
                result = nativeRead(connection, b, off, len);
            }
        }
        if (connection.inputState == SocketConnectionImpl.CLOSED) {
            result = -260;
        }
        return SocketConnectionImpl.raiseNativeError(result);
    }

    public synchronized int available() throws IOException {
        if (connection.inputState != SocketConnectionImpl.OPENED) {
            throw new IOException("Stream closed");
        }
        return socketAvailable();
    }

    int socketAvailable() throws IOException {
        int result = -1;
        while (AsyncNative.step()) {
            if (connection.inputState == SocketConnectionImpl.OPENED) {
                result = nativeAvailable(connection);
            }
        }
        if (connection.inputState == SocketConnectionImpl.CLOSED) {
            result = -260;
        }
        return SocketConnectionImpl.raiseNativeError(result);
    }

    public void close() throws IOException {
        connection.closeInput();
    }

    private static native int nativeRead(StreamConnectionBase connection, byte[] b, int off, int len);

    private static native int nativeAvailable(StreamConnectionBase connection);
}

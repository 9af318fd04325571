package com.vylo.ams;

import java.io.IOException;
import java.io.InputStream;

// Reads a regular file of the host, named by a user-given "file:///" URL:
// such a file lies outside the runtime's home, where Java paths cannot go.
// Read only; each read opens and closes the file.
final class HostFileReader extends InputStream {
    private final String path;
    private final int length;
    private int position;

    private HostFileReader(String path, int length) {
        this.path = path;
        this.length = length;
    }

    // Null when there is no regular file at path.
    static HostFileReader open(String path) {
        int size = size(path);
        return size < 0 ? null : new HostFileReader(path, size);
    }

    int length() {
        return length;
    }

    public int read() throws IOException {
        byte[] one = new byte[1];
        return read(one, 0, 1) < 0 ? -1 : one[0] & 0xFF;
    }

    public int read(byte[] buffer, int offset, int count) throws IOException {
        if (offset < 0 || count < 0 || offset > buffer.length - count) {
            throw new IndexOutOfBoundsException();
        }
        if (count == 0) {
            return 0;
        }
        int n = read(path, position, buffer, offset, count);
        if (n < 0) {
            throw new IOException("cannot read " + path);
        }
        if (n == 0) {
            return -1;
        }
        position += n;
        return n;
    }

    private static native int size(String path);

    private static native int read(String path, int position, byte[] buffer, int offset, int count);
}

package com.vylo.net;

import java.io.IOException;

// The input of a socket connection through a buffer of the configured size.
class BufferedSocketInputStream extends SocketInputStream {
    private final byte[] buffer;
    private int count;
    private int position;

    BufferedSocketInputStream(SocketConnectionImpl connection, int size) {
        super(connection);
        buffer = new byte[size];
    }

    int readBytes(byte[] b, int off, int len) throws IOException {
        if (off < 0 || off > b.length - len) {
            throw new IndexOutOfBoundsException();
        }
        int total = 0;
        for (;;) {
            if (count > 0) {
                int k = Math.min(count, len);
                System.arraycopy(buffer, position, b, off, k);
                position += k;
                count -= k;
                off += k;
                len -= k;
                if (len == 0 || socketAvailable() == 0) {
                    return total + k;
                }
                total += k;
            }
            int last;
            if (len >= buffer.length) {
                last = super.readBytes(b, off, len);
                return last < 0 && total > 0 ? total : total + last;
            }
            position = 0;
            last = super.readBytes(buffer, 0, buffer.length);
            if (last < 0) {
                return total > 0 ? total : last;
            }
            count = last;
        }
    }

    public synchronized int available() throws IOException {
        return count + super.available();
    }
}

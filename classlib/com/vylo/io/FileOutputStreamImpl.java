package com.vylo.io;

import java.io.IOException;

// The output stream of an open NativeFile: it writes at the file's output
// position, can move it (past the end the file grows) and can set the
// file's length. It is open while the file holds it.
public class FileOutputStreamImpl extends BinaryOutputStream {
    NativeFile file;

    FileOutputStreamImpl(NativeFile file) {
        this.file = file;
    }

    private void checkOpen() throws IOException {
        if (file.outputStream != this) {
            throw new IOException(file.path);
        }
    }

    public void write(int b) throws IOException {
        scratch[0] = (byte) b;
        write(scratch, 0, 1);
    }

    public void write(byte[] buffer, int offset, int count) throws IOException {
        checkOpen();
        file.write(buffer, offset, count);
    }

    public void flush() throws IOException {
        checkOpen();
        file.flush();
    }

    // Closing twice does nothing.
    public void close() throws IOException {
        if (file.outputStream == this) {
            file.flushAndClose();
        }
    }

    public int length() throws IOException {
        checkOpen();
        return file.cachedLength();
    }

    public int position() {
        return file.outputPosition;
    }

    public void setPosition(int at) throws IOException {
        checkOpen();
        file.setPosition(at);
    }

    public void seek(int at) throws IOException {
        setPosition(at);
    }

    // Grows the file by seeking to the new end, or cuts it.
    public void setLength(int newLength) throws IOException {
        checkOpen();
        int length = file.cachedLength();
        if (newLength > length) {
            file.seek(newLength);
        } else if (newLength < length) {
            file.truncate(newLength);
        }
    }
}

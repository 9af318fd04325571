package com.vylo.io;

import java.io.IOException;

// An input stream over an open NativeFile, or over a window of it. It
// reads at its own absolute position through the file, so several
// streams over one file keep their places; the file's handle stays open
// until the last of them is closed.
public class FileInputStreamImpl extends BinaryInputStream {
    NativeFile file;
    int start;
    int end;        // exclusive; -1: the file's current end
    int position;   // -1 once closed

    FileInputStreamImpl(NativeFile file) {
        this.file = file;
        end = -1;
        file.streamCount++;
    }

    FileInputStreamImpl(NativeFile file, int start, int end) throws IOException {
        if (start < 0 || end < start || end > file.cachedLength()) {
            throw new IOException();
        }
        this.file = file;
        this.start = start;
        this.end = end;
        position = start;
        file.streamCount++;
    }

    private int limit() throws IOException {
        return end != -1 ? end : file.cachedLength();
    }

    private void checkOpen() throws IOException {
        if (position == -1) {
            throw new IOException(file.path);
        }
    }

    public int read(byte[] buffer, int offset, int count) throws IOException {
        checkOpen();
        int limit = limit();
        if (position >= limit) {
            return -1;
        }
        int n = file.readLocked(position, buffer, offset, Math.min(count, limit - position));
        if (n > 0) {
            position += n;
        }
        return n;
    }

    public long skip(long n) throws IOException {
        checkOpen();
        if (n < 0) {
            return 0;
        }
        int limit = limit();
        if (position >= limit) {
            return 0;
        }
        int target = n >= limit - position ? limit : position + (int) n;
        int moved = target - position;
        position = target;
        return moved;
    }

    public int available() throws IOException {
        return limit() - position;
    }

    public void close() throws IOException {
        if (position == -1) {
            return;
        }
        position = -1;
        file.closeStream(this);
    }

    // The window's size (the whole file's for a whole-file stream),
    // whatever has been read.
    public int remaining() throws IOException {
        checkOpen();
        return end == -1 ? file.cachedLength() : end - start;
    }

    public int length() throws IOException {
        return remaining();
    }

    // offset counts from the window's start.
    public void seek(int offset) throws IOException {
        checkOpen();
        int target = start + offset;
        if (target < start || target > limit()) {
            throw new IOException();
        }
        position = target;
    }

    // The mark is an absolute position; seek counts from the window's start.
    public synchronized void reset() throws IOException {
        seek(mark - start);
    }

    // Offsets are the file's own.
    public BinaryInputStream subStream(int offset, int length) throws IOException {
        return new FileInputStreamImpl(file, offset, offset + length);
    }

    public boolean isSeekable() {
        return true;
    }

    public int position() {
        return position;
    }
}

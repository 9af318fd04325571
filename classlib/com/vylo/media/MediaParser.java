package com.vylo.media;

import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;

// Reads media bytes for the format parsers from an InputStream, a byte array
// or a ByteSource, through a read-ahead buffer, with the count of consumed
// bytes (position), rewind and seek, and the byte-order readers.
//
// A one-pass stream is copied into a replay cache while it is read; once it
// ends the copy becomes the content (data) and can be replayed. A stream
// that can go back by itself (markSupported) is not copied, and a copy
// larger than the replay cap is dropped: a later rewind then fails.
//
// Invariants: with no buffer the origin stands at position; with a
// read-ahead buffer it stands at position - bufferIndex + bufferFill; when
// the buffer is data itself (byte-array mode) the origin is not used.
public class MediaParser extends MediaHandler {
    public static final int READ_AHEAD = 1024;
    // Replay cache cap in bytes; the property takes a count with K or M.
    public static final String CACHE_LIMIT_PROPERTY = "com.vylo.media.replayCacheLimit";
    static final int DEFAULT_CACHE_LIMIT = 1024 * 1024;
    static final String FORMAT_ERROR = "Media format Error: ";

    InputStream stream;
    int length;
    byte[] data;
    ByteSource byteSource;
    byte[] buffer;
    int bufferFill;
    int bufferIndex;
    int position;
    boolean atEnd;
    ByteArrayOutputStream cache;
    boolean cacheEnabled;
    // Bytes taken from the origin since its start (see the invariants).
    private int originPosition;
    // The cache went past its cap: the content cannot be replayed.
    private boolean replayLost;
    private int cacheLimit;
    private byte[] scratch;

    public MediaParser() {
        length = -1;
        cacheEnabled = true;
        cacheLimit = readCacheLimit();
    }

    static int readCacheLimit() {
        return readSizeSetting(CACHE_LIMIT_PROPERTY, DEFAULT_CACHE_LIMIT);
    }

    // A byte count from a system property, with K or M; the fallback when
    // the property is unset or unreadable.
    static int readSizeSetting(String property, int fallback) {
        String text = System.getProperty(property);
        if (text == null || text.length() == 0) {
            return fallback;
        }
        int unit = 1;
        char last = Character.toUpperCase(text.charAt(text.length() - 1));
        if (last == 'K' || last == 'M') {
            unit = last == 'K' ? 1024 : 1024 * 1024;
            text = text.substring(0, text.length() - 1);
        }
        try {
            long value = Long.parseLong(text) * unit;
            return value < 0 ? 0 : value > Integer.MAX_VALUE ? Integer.MAX_VALUE : (int) value;
        } catch (NumberFormatException e) {
            return fallback;
        }
    }

    private static boolean sameType(String a, String b) {
        return a == null ? b == null : a.equals(b);
    }

    private void clearOrigin(String type) {
        stream = null;
        data = null;
        byteSource = null;
        buffer = null;
        bufferFill = 0;
        bufferIndex = 0;
        cache = null;
        replayLost = false;
        originPosition = 0;
        if (!sameType(type, contentType)) {
            throw new IllegalArgumentException("media type mismatch");
        }
    }

    public void setStream(InputStream stream, String type, int length) throws IOException {
        if (stream == null) {
            clearOrigin(contentType);
            throw new IllegalArgumentException("stream: null");
        }
        clearOrigin(type);
        this.stream = stream;
        this.length = length;
        atEnd = false;
        position = 0;
        if (stream.markSupported()) {
            // It goes back by itself: no copy is needed.
            stream.mark(Integer.MAX_VALUE);
        } else if (cacheEnabled) {
            cache = new ByteArrayOutputStream(32);
        }
        if (length == -1 && stream.getClass().getName().equals("java.io.ByteArrayInputStream")) {
            this.length = stream.available();
        }
    }

    public void setByteSource(ByteSource source, String type) {
        if (source == null) {
            clearOrigin(contentType);
            throw new IllegalArgumentException("helper: null");
        }
        clearOrigin(type);
        byteSource = source;
        length = -1;
        atEnd = false;
        position = 0;
    }

    public void setData(byte[] bytes, String type) {
        if (bytes == null) {
            clearOrigin(contentType);
            throw new IllegalArgumentException("buffer: null");
        }
        clearOrigin(type);
        data = bytes;
        length = bytes.length;
        stream = new ByteArrayInputStream(bytes);
        atEnd = false;
        position = 0;
    }

    public void disableCache() {
        cacheEnabled = false;
        cache = null;
    }

    public void release() {
        if (stream != null) {
            try {
                stream.close();
            } catch (IOException e) {
                // Nothing more to read from it either way.
            }
        }
        stream = null;
        byteSource = null;
        buffer = null;
        data = null;
        cache = null;
        bufferFill = 0;
        bufferIndex = 0;
    }

    public void rewind() throws IOException {
        if (position != 0) {
            if (buffer != null && buffer == data) {
                bufferIndex = 0;
            } else {
                discardBuffer();
                resetOrigin();
            }
            atEnd = false;
            position = 0;
        }
    }

    // Byte position of a media time; -1: the content cannot seek.
    public int seekTime(int ms) throws IOException {
        return -1;
    }

    public int blockSize() {
        return byteSource != null ? byteSource.blockSize() : READ_AHEAD;
    }

    public void formatError(String message) {
        throw new IllegalArgumentException(FORMAT_ERROR + message);
    }

    // ---- origin

    private int readRaw(byte[] into, int offset, int count) throws IOException {
        int n;
        if (stream != null) {
            n = stream.read(into, offset, count);
        } else if (byteSource != null) {
            n = byteSource.read(into, offset, count);
        } else {
            n = -1;
        }
        if (n < 0) {
            atEnd = true;
            if (cache != null) {
                // The whole content is in memory now: replay it from there.
                data = cache.toByteArray();
                cache = null;
                stream.close();
                stream = new ByteArrayInputStream(data);
                stream.skip(data.length);
                length = data.length;
            }
            return -1;
        }
        originPosition += n;
        if (cache != null && n > 0) {
            if (cache.size() + n > cacheLimit) {
                cache = null;
                replayLost = true;
            } else {
                cache.write(into, offset, n);
            }
        }
        return n;
    }

    private void resetOrigin() throws IOException {
        if (stream != null) {
            if (replayLost) {
                throw new IOException("content longer than the replay cache");
            }
            stream.reset();
        } else if (byteSource != null) {
            byteSource.reset();
        }
        originPosition = 0;
        atEnd = false;
    }

    // Moves the origin to p (no buffer involved).
    private void seekOrigin(int p) throws IOException {
        if (byteSource != null && stream == null) {
            atEnd = false;
            byteSource.seek(p);
            originPosition = p;
            return;
        }
        if (stream == null) {
            originPosition = p;
            return;
        }
        if (p < originPosition) {
            resetOrigin();
        }
        while (originPosition < p) {
            long n;
            if (cache != null) {
                // Skipped bytes must reach the copy too.
                if (scratch == null) {
                    scratch = new byte[512];
                }
                n = readRaw(scratch, 0, Math.min(scratch.length, p - originPosition));
            } else {
                n = stream.skip(p - originPosition);
                if (n > 0) {
                    originPosition += (int) n;
                }
            }
            if (n <= 0) {
                // The parser stays at the end it found.
                atEnd = true;
                discardBuffer();
                position = originPosition;
                throw new IOException("seek past end of stream");
            }
        }
    }

    private void discardBuffer() {
        buffer = null;
        bufferFill = 0;
        bufferIndex = 0;
    }

    // Drops the buffer and brings the origin to position.
    private void dropBuffer() throws IOException {
        discardBuffer();
        if (originPosition != position) {
            seekOrigin(position);
        }
    }

    // A buffer to read through: data itself, or an empty read-ahead buffer.
    private void prepareBuffer() {
        if (buffer == null) {
            if (data != null) {
                buffer = data;
                bufferFill = data.length;
                bufferIndex = Math.min(position, data.length);
            } else {
                buffer = new byte[READ_AHEAD];
                bufferFill = 0;
                bufferIndex = 0;
            }
        }
    }

    private boolean inPlace() {
        return buffer != null && buffer == data;
    }

    // ---- reading

    public int read(byte[] into, int offset, int count) throws IOException {
        return readContent(into, offset, count);
    }

    // The base's read: subclasses that cut reads to their data still use it
    // for their own structures.
    final int readContent(byte[] into, int offset, int count) throws IOException {
        if (buffer == null && data != null) {
            prepareBuffer();
        }
        int copied = 0;
        if (buffer != null) {
            copied = Math.min(bufferFill - bufferIndex, count);
            if (copied > 0) {
                System.arraycopy(buffer, bufferIndex, into, offset, copied);
                bufferIndex += copied;
                position += copied;
            }
            if (bufferIndex >= bufferFill) {
                dropBuffer();
            }
        }
        if (copied < count) {
            if (atEnd) {
                return copied > 0 ? copied : -1;
            }
            int n = readRaw(into, offset + copied, count - copied);
            if (n < 0) {
                return copied > 0 ? copied : -1;
            }
            position += n;
            copied += n;
        }
        return copied;
    }

    public void seek(int p) throws IOException {
        if (buffer != null) {
            int start = position - bufferIndex;
            if (inPlace() || p >= start && p <= start + bufferFill) {
                if (p >= start + bufferFill) {
                    skip(p - position);
                } else {
                    bufferIndex = p < start ? 0 : p - start;
                    position = start + bufferIndex;
                }
                return;
            }
            // Far from the buffered bytes: the origin moves (a stream skips).
            discardBuffer();
        }
        seekOrigin(p);
        position = p;
    }

    // Starts reading at p through the buffer.
    public void positionAt(int p) throws IOException {
        if (buffer != null && !inPlace()) {
            int start = position - bufferIndex;
            if (p >= start && p <= start + bufferFill) {
                bufferIndex = p - start;
                position = p;
                return;
            }
        }
        flush();
        atEnd = false;
        if (data != null) {
            // Past the end of the content reading stops at its end.
            buffer = data;
            bufferFill = data.length;
            bufferIndex = Math.min(p, data.length);
            position = bufferIndex;
            return;
        }
        seek(p);
        buffer = new byte[READ_AHEAD];
        bufferIndex = 0;
        bufferFill = 0;
        int n = readRaw(buffer, 0, READ_AHEAD);
        bufferFill = n > 0 ? n : 0;
        position = p;
    }

    // Completes the replay cache when one is kept and drops the buffer.
    public void flush() throws IOException {
        if (cache != null) {
            if (scratch == null) {
                scratch = new byte[512];
            }
            while (cache != null && readContent(scratch, 0, scratch.length) > 0) {
                // Every byte read lands in the cache.
            }
        }
        if (buffer != null) {
            dropBuffer();
        }
    }

    // At least n bytes stand in the buffer.
    public boolean ensure(int n) throws IOException {
        prepareBuffer();
        int available = bufferFill - bufferIndex;
        if (available >= n) {
            return true;
        }
        if (inPlace() || buffer.length < n) {
            return false;
        }
        if (buffer.length - bufferFill < n - available) {
            System.arraycopy(buffer, bufferIndex, buffer, 0, available);
            bufferFill = available;
            bufferIndex = 0;
        }
        while (bufferFill - bufferIndex < n) {
            if (atEnd) {
                return false;
            }
            int got = readRaw(buffer, bufferFill, buffer.length - bufferFill);
            if (got <= 0) {
                return false;
            }
            bufferFill += got;
        }
        return true;
    }

    public int readInt32(boolean bigEndian) throws IOException {
        if (!ensure(4)) {
            throw new IOException("expected 4 byte int");
        }
        int value = 0;
        for (int i = 0; i < 4; i++) {
            int b = buffer[bufferIndex + i] & 0xff;
            value = bigEndian ? value << 8 | b : value | b << (8 * i);
        }
        bufferIndex += 4;
        position += 4;
        return value;
    }

    public int readInt16(boolean bigEndian) throws IOException {
        if (!ensure(2)) {
            throw new IOException("expected 2 byte short");
        }
        int first = buffer[bufferIndex] & 0xff;
        int second = buffer[bufferIndex + 1] & 0xff;
        bufferIndex += 2;
        position += 2;
        return bigEndian ? first << 8 | second : second << 8 | first;
    }

    public String readFourCC() throws IOException {
        if (!ensure(4)) {
            throw new IOException("expected 4 chars");
        }
        char[] chars = new char[4];
        for (int i = 0; i < 4; i++) {
            chars[i] = (char) buffer[bufferIndex + i];
        }
        bufferIndex += 4;
        position += 4;
        return new String(chars);
    }

    // One unsigned byte, or -1 at the end.
    public int readByte() throws IOException {
        if (!ensure(1)) {
            return -1;
        }
        position++;
        return buffer[bufferIndex++] & 0xff;
    }

    // Whole bytes into the array, or false (the rest consumed) at the end.
    public boolean readFully(byte[] into, int offset, int count) throws IOException {
        while (count > 0) {
            int n = readContent(into, offset, count);
            if (n <= 0) {
                return false;
            }
            offset += n;
            count -= n;
        }
        return true;
    }

    // The next count bytes, or null when the content ends first. The array
    // grows as bytes arrive, so a damaged length cannot claim the heap.
    public byte[] readBytes(int count) throws IOException {
        if (count < 0) {
            return null;
        }
        byte[] bytes = new byte[Math.min(count, 16384)];
        int got = 0;
        while (got < count) {
            if (got == bytes.length) {
                byte[] larger = new byte[(int) Math.min(count, 2L * bytes.length)];
                System.arraycopy(bytes, 0, larger, 0, got);
                bytes = larger;
            }
            int n = readContent(bytes, got, bytes.length - got);
            if (n <= 0) {
                return null;
            }
            got += n;
        }
        return bytes;
    }

    public boolean skip(int n) throws IOException {
        while (n > 0) {
            prepareBuffer();
            int available = bufferFill - bufferIndex;
            if (available == 0) {
                if (!ensure(Math.min(n, buffer.length))) {
                    available = bufferFill - bufferIndex;
                    bufferIndex += available;
                    position += available;
                    return false;
                }
                continue;
            }
            int k = Math.min(available, n);
            bufferIndex += k;
            position += k;
            n -= k;
        }
        return true;
    }

    // The whole content when it is in memory, else null.
    public byte[] content() {
        return data;
    }

    public int position() {
        return position;
    }

    public int length() {
        return length;
    }
}

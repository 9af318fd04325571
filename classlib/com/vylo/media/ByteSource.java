package com.vylo.media;

import java.io.IOException;

// A byte origin for MediaParser other than an InputStream: a JSR-135 data
// source, or PCM made inside the runtime.
public interface ByteSource {
    void reset() throws IOException;

    // Bytes read, or -1 at the end.
    int read(byte[] buffer, int offset, int length) throws IOException;

    int blockSize();

    void seek(int position) throws IOException;
}

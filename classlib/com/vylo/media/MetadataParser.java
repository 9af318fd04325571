package com.vylo.media;

import java.io.IOException;

// A parser that reports the texts of its content one item at a time. The
// engines call these in this order: listener, reset, items, close.
public interface MetadataParser {
    void setMetadataListener(MetadataListener listener);

    void reset() throws IOException;

    // Delivers one item to the listener; false when there are no more.
    boolean nextMetadata() throws IOException;

    void close() throws IOException;
}

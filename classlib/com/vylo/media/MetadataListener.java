package com.vylo.media;

// The receiver of a parser's metadata items (the player).
public interface MetadataListener {
    void addMetadataItem(MetadataItem item);
}

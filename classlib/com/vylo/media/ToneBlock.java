package com.vylo.media;

// A block of a tone sequence: where its pairs start, and its length (the
// running total at its start while parsing, then units, then milliseconds).
final class ToneBlock {
    final int start;
    int length;

    ToneBlock(int start, int length) {
        this.start = start;
        this.length = length;
    }
}

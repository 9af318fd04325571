package com.vylo.vm;

// The classes of a loaded saved code image as entries for the definer,
// named as in the JAR they were compiled from.
final class ImageClassSource extends SuiteClassSource {
    private final String[] names;
    private final byte[][] bytes;

    ImageClassSource(String[] names, byte[][] bytes) {
        this.names = names;
        this.bytes = bytes;
    }

    public int entryCount() {
        return names.length;
    }

    public String entryName(int i) {
        return names[i].replace('.', '/') + ".class";
    }

    public byte[] readEntry(int i) {
        return bytes[i];
    }
}

package com.vylo.zip;

// One member as the central directory describes it. Sizes and CRC come
// from there only, so members followed by a data descriptor read alike.
public class ZipArchiveEntry extends ArchiveEntry {
    public int method;
    public int crc;
    public int compressedSize;
    // Written by the archive repacker: where the member went in the copy,
    // and whether it went there uncompressed.
    public int repackOffset;
    public boolean repackStored;
    // Flagged encrypted in the central directory: never read.
    public boolean encrypted;

    public ZipArchiveEntry(String name, int localHeaderOffset, int method, int crc, int compressedSize, int size) {
        super(name, size, localHeaderOffset);
        this.method = method;
        this.crc = crc;
        this.compressedSize = compressedSize;
    }
}

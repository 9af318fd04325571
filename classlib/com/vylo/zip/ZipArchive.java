package com.vylo.zip;

// A ZIP archive's members and their checks.
public class ZipArchive {
    // The CRC-32 of bytes[offset, offset + length); a range outside the
    // array raises IndexOutOfBoundsException.
    public static native int crc32(byte[] bytes, int offset, int length);
}

package com.vylo.vm;

import java.io.IOException;

import com.vylo.zip.ZipArchive;
import com.vylo.zip.ZipArchiveEntry;

// A suite's JAR as the compiler reads it: the members in directory order.
final class JarClassSource extends SuiteClassSource {
    private final ZipArchive jar;
    private ZipArchiveEntry[] entries;
    private final int[] range = new int[2];

    JarClassSource(ZipArchive jar) {
        this.jar = jar;
    }

    private ZipArchiveEntry[] entries() {
        if (entries == null) {
            entries = jar.readDirectory();
            if (entries == null) {
                entries = new ZipArchiveEntry[0];
            }
        }
        return entries;
    }

    public int entryCount() {
        return entries().length;
    }

    public String entryName(int i) {
        return entries()[i].name;
    }

    public byte[] readEntry(int i) throws IOException {
        byte[] data = jar.readEntry(entries()[i], range, false);
        if (data == null || (range[0] == 0 && range[1] == data.length)) {
            return data;
        }
        byte[] exact = new byte[range[1]];
        System.arraycopy(data, range[0], exact, 0, range[1]);
        return exact;
    }
}

package com.vylo.zip;

import java.io.IOException;
import java.io.InputStream;

import com.vylo.util.StringUtil;

// Members of an archive by name. An archive whose directory cannot be read
// has no members here.
public final class JarLookup {
    private JarLookup() {
    }

    // The first member of that name in directory order, or null.
    public static ZipArchiveEntry findEntry(ZipArchive archive, String name, boolean ignoreCase) {
        ZipArchiveEntry[] entries = archive.readDirectory();
        if (entries == null) {
            return null;
        }
        for (int i = 0; i < entries.length; i++) {
            String entryName = entries[i].name;
            if (ignoreCase ? StringUtil.equalsIgnoreCaseAscii(entryName, name) : entryName.equals(name)) {
                return entries[i];
            }
        }
        return null;
    }

    public static InputStream getEntryStream(ZipArchive archive, String name, boolean ignoreCase)
            throws IOException {
        ZipArchiveEntry entry = findEntry(archive, name, ignoreCase);
        return entry == null ? null : archive.getInputStream(entry);
    }

    // The member whole, its CRC checked; range as ZipArchive.readEntry.
    public static byte[] readEntry(ZipArchive archive, String name, boolean ignoreCase, int[] range)
            throws IOException {
        ZipArchiveEntry entry = findEntry(archive, name, ignoreCase);
        return entry == null ? null : archive.readEntry(entry, range, true);
    }

    // The member's bytes in an array of exactly their length, or null.
    public static byte[] readEntryBytes(ZipArchive archive, String name, boolean ignoreCase)
            throws IOException {
        int[] range = new int[2];
        byte[] bytes = readEntry(archive, name, ignoreCase, range);
        if (bytes == null || range[0] == 0 && range[1] == bytes.length) {
            return bytes;
        }
        byte[] exact = new byte[range[1]];
        System.arraycopy(bytes, 0, exact, 0, range[1]);
        return exact;
    }
}

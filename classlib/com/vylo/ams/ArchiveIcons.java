package com.vylo.ams;

import java.io.IOException;

import javax.microedition.lcdui.Image;

import com.vylo.zip.JarLookup;
import com.vylo.zip.ZipArchiveEntry;

// Reads the icons that suites name from their own archives, for the
// manager's icon loader. An archive is written by whoever made the suite:
// a resource that is missing, too big to be an icon, damaged or not an
// image gives null, and the caller shows the default icon.
final class ArchiveIcons {
    // Larger resources are not read: an icon of the list is a few KB.
    static final int MAX_ICON_BYTES = 64 * 1024;

    private ArchiveIcons() {
    }

    // The icon named `name` in the open archive of `suite`, or null.
    static Image load(InstalledSuite suite, String name) {
        try {
            if (suite.archive == null) {
                suite.openArchive();
            }
            String path = name.startsWith("/") ? name.substring(1) : name;
            ZipArchiveEntry entry = JarLookup.findEntry(suite.archive, path, false);
            if (entry == null || entry.size < 0 || entry.size > MAX_ICON_BYTES) {
                return null;
            }
            int[] range = new int[2];
            byte[] bytes = suite.archive.readEntry(entry, range, true);
            return bytes == null ? null : Image.createImage(bytes, range[0], range[1]);
        } catch (Throwable t) {
            // a damaged archive or picture, or one too big to decode
            return null;
        }
    }

    // Opens a suite's files for reading its icons; null when they cannot be.
    static InstalledSuite open(SuiteEntry suite) {
        try {
            return new InstalledSuite(suite, null);
        } catch (IOException e) {
            return null;
        }
    }
}

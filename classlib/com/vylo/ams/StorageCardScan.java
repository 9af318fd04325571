package com.vylo.ams;

import java.util.Vector;

import com.vylo.vm.AsyncNative;

// The files on the storage cards that can be installed. The walk runs on a
// native thread while the caller waits, so other Java threads go on.
public final class StorageCardScan {
    private StorageCardScan() {
    }

    // The device paths of the ".jad" and ".jar" files found, each ended by
    // ";", or the empty string; files beyond the text's bound are named on
    // the console.
    static String scanStorageCards() {
        String[] holder = new String[2];
        int result = -1;
        while (AsyncNative.step()) {
            result = scanStorageCards(holder);
        }
        if (result != 0 || holder[0] == null) {
            return "";
        }
        Vector skipped = split(holder[1]);
        for (int i = 0; i < skipped.size(); i++) {
            System.out.println("scanStorageCards: too many files, skipped " + skipped.elementAt(i));
        }
        return holder[0];
    }

    // The entries of a scan's text in order, a descriptor kept in place of an
    // archive of the same name in the same folder when one follows the
    // other; null when the text names no file.
    public static Vector entriesOf(String text) {
        Vector paths = split(text);
        if (paths.isEmpty()) {
            return null;
        }
        Vector kept = new Vector();
        InstallFileEntry last = null;
        for (int i = 0; i < paths.size(); i++) {
            InstallFileEntry e = new InstallFileEntry((String) paths.elementAt(i));
            if (last != null && e.displayName.equals(last.displayName) && e.directory.equals(last.directory)) {
                if (e.isJad) {
                    kept.setElementAt(e, kept.size() - 1);
                    last = e;
                }
            } else {
                kept.addElement(e);
                last = e;
            }
        }
        return kept;
    }

    private static Vector split(String text) {
        Vector parts = new Vector();
        if (text == null) {
            return parts;
        }
        int from = 0;
        for (int end = text.indexOf(';'); end >= 0; end = text.indexOf(';', from)) {
            if (end > from) {
                parts.addElement(text.substring(from, end));
            }
            from = end + 1;
        }
        return parts;
    }

    // holder[0]: the found text, holder[1]: the skipped one, both ";"-ended.
    private static native int scanStorageCards(String[] holder);
}

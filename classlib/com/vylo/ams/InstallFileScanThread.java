package com.vylo.ams;

import java.util.Vector;

// The file install screen's listing: the storage cards scanned a moment
// after the searching form went up, the files' names put into the list.
final class InstallFileScanThread extends Thread {
    private final FileInstallScreen screen;

    InstallFileScanThread(FileInstallScreen screen) {
        this.screen = screen;
    }

    public void run() {
        try {
            Thread.sleep(300);
        } catch (InterruptedException e) {
            // the scan goes on
        }
        if (screen.entries == null) {
            screen.entries = Installer.getInstance().installFiles(screen.folder);
        }
        System.out.println("setupListFromInstallFiles 1");
        Vector entries = screen.entries;
        for (int i = 0; entries != null && i < entries.size(); i++) {
            screen.list.append(((InstallFileEntry) entries.elementAt(i)).displayName, null);
        }
        screen.scanDone = true;
        screen.showList();
    }
}

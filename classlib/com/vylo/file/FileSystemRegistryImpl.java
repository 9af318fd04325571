package com.vylo.file;

// The registry of file-system roots. A stand-in until FileConnection comes:
// there are no roots to load or release yet, so starting and stopping the
// service at the manager's start and end do nothing.
public final class FileSystemRegistryImpl {
    private FileSystemRegistryImpl() {
    }

    // mode 1 for a run of a suite or class, 2 for the manager's commands.
    public static void start(boolean load, int mode) {
    }

    public static void stop() {
    }
}

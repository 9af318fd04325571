package com.vylo.security;

// The platform's store of trusted roots: the certificate files of the
// directory "roots" in the runtime's home, outside the device's file root so
// that no suite can add one, taken in name order. open reads them into a
// list, next hands them out one by one, free drops the list. One list serves
// the runtime: its users hold the RootStore class lock.
final class PlatformCertStore {
    private PlatformCertStore() {
    }

    static native void open();

    static native void free();

    // entry with the next certificate's bytes as its der and the file as its
    // source; null past the last. first starts again at the head.
    static native RootEntry next(boolean first, RootEntry entry);
}

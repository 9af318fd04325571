package com.vylo.net;

import com.vylo.security.RootStore;

// A secure connection over a byte transport. For now only the trusted roots
// its handshakes check server chains against.
public class SslStreamConnection {
    private static RootStore sslRoots;
    private static boolean sslRootsBuilt;

    // Built once per run; a store that failed to build stays missing, and
    // every handshake then fails.
    public static synchronized RootStore sslRootStore() {
        if (!sslRootsBuilt) {
            sslRootsBuilt = true;
            try {
                sslRoots = RootStore.forSsl();
            } catch (Exception e) {
                sslRoots = null;
            }
        }
        return sslRoots;
    }
}

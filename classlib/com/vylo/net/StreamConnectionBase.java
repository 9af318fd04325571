package com.vylo.net;

import com.vylo.io.ConnectionBase;
import com.vylo.vm.AsyncNative;
import com.vylo.vm.Cleanup;
import java.io.IOException;

// A connection over a native stream socket. The natives read and write the
// first three fields; the collector aborts the socket of a connection that
// became unreachable while its socket still existed.
public abstract class StreamConnectionBase extends ConnectionBase implements Cleanup {
    // 1 while the native socket exists (the natives set and clear it).
    byte nativeOpen;
    // The platform's socket handle; -1 after a close.
    int handle;
    // 1 while the connection is open for the application.
    byte open;
    // A push registry entry whose listening socket this came from, else 0.
    int pushEntry;

    private static boolean networkUp;

    public abstract int getLocalPort() throws IOException;

    public abstract String getLocalAddress() throws IOException;

    void ensureOpen() throws IOException {
        if (open == 0) {
            throw new IOException("Connection closed");
        }
    }

    // Every socket connection brings the network up the first time; the
    // class lock makes concurrent first opens start it once.
    static synchronized void bringUpNetwork() throws IOException {
        if (networkUp) {
            return;
        }
        int up = 0;
        while (AsyncNative.step()) {
            up = SocketConnectionImpl.nativeNetworkUp();
        }
        if (up == 0) {
            throw new IOException();
        }
        networkUp = true;
    }
}

package com.vylo.net;

import com.vylo.io.ConnectionBase;
import com.vylo.vm.AsyncNative;
import java.io.IOException;
import javax.microedition.io.Connection;
import javax.microedition.io.ServerSocketConnection;
import javax.microedition.io.StreamConnection;

// The "socket://:" + port scheme: a listening socket whose acceptAndOpen
// gives client connections. On a port that a push registration of the
// running suite watches, the registration's socket is used: the first
// accept returns the connection that started the suite, and close gives
// the socket back to the push registry.
public class ServerSocketConnectionImpl extends ConnectionBase implements ServerSocketConnection {
    private int handle = -1;
    private int pushEntry;
    private boolean open;

    public void open(String name, int mode, boolean timeouts) throws IOException {
        throw new RuntimeException("Should not be called");
    }

    public Connection openPrim(String rest, int mode, boolean timeouts) throws IOException {
        int port = parsePort(rest);
        StreamConnectionBase.bringUpNetwork();
        int entry = port == 0 ? 0 : nativeTakePushEntry(port);
        if (entry < 0) {
            throw new IOException("Port " + port + " is in use");
        }
        if (entry == 0) {
            int result = nativeListen(port);
            if (result < 0) {
                throw new IOException("Cannot listen on port " + port);
            }
            handle = result;
        }
        pushEntry = entry;
        open = true;
        return this;
    }

    // "//:" and the decimal port, 0 (any free port) when empty.
    static int parsePort(String rest) {
        if (!rest.startsWith("//:")) {
            throw new IllegalArgumentException(rest);
        }
        String digits = rest.substring(3);
        if (digits.length() == 0) {
            return 0;
        }
        int port = 0;
        for (int i = 0; i < digits.length(); i++) {
            char c = digits.charAt(i);
            if (c < '0' || c > '9' || port > 6553) {
                throw new IllegalArgumentException(rest);
            }
            port = port * 10 + (c - '0');
        }
        if (port > 65535) {
            throw new IllegalArgumentException(rest);
        }
        return port;
    }

    public StreamConnection acceptAndOpen() throws IOException {
        ensureOpen();
        int result = -259;
        while (AsyncNative.step()) {
            result = nativeAccept(handle, pushEntry);
        }
        if (result < 0) {
            throw new IOException("Accept failed");
        }
        SocketConnectionImpl c = new SocketConnectionImpl();
        c.handle = result;
        c.nativeOpen = 1;
        c.open = 1;
        return c;
    }

    public synchronized void close() throws IOException {
        if (!open) {
            return;
        }
        open = false;
        nativeClose(handle, pushEntry);
        handle = -1;
        pushEntry = 0;
    }

    public String getLocalAddress() throws IOException {
        ensureOpen();
        int address = nativeLocal(handle, pushEntry, 0);
        if (address == 0) {
            return "0.0.0.0";
        }
        return ((address >>> 24) & 0xFF) + "." + ((address >>> 16) & 0xFF) + "." + ((address >>> 8) & 0xFF) + "."
                + (address & 0xFF);
    }

    public int getLocalPort() throws IOException {
        ensureOpen();
        int port = nativeLocal(handle, pushEntry, 1);
        if (port < 0) {
            throw new IOException();
        }
        return port;
    }

    private void ensureOpen() throws IOException {
        if (!open) {
            throw new IOException("Connection closed");
        }
    }

    private static native int nativeTakePushEntry(int port);

    private static native int nativeListen(int port);

    private static native int nativeAccept(int handle, int pushEntry);

    private static native int nativeClose(int handle, int pushEntry);

    private static native int nativeLocal(int handle, int pushEntry, int which);
}

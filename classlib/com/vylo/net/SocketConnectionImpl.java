package com.vylo.net;

import com.vylo.vm.AsyncNative;
import java.io.IOException;
import java.io.InputStream;
import java.io.InterruptedIOException;
import java.io.OutputStream;
import javax.microedition.io.Connection;
import javax.microedition.io.ConnectionNotFoundException;
import javax.microedition.io.SocketConnection;

// The "socket" scheme: a TCP client connection with one input and one
// output stream. The native socket lives until the connection and both
// streams are closed. Every native runs as an asynchronous call, so a
// blocked operation parks only its own thread.
public class SocketConnectionImpl extends StreamConnectionBase implements SocketConnection {
    static final int NEVER_OPENED = 0;
    static final int OPENED = 1;
    static final int CLOSED = 2;

    int inputState;
    int outputState;

    // Bytes of the input buffer; 0 or less reads unbuffered.
    static final int bufferSize = readBufferSize();

    private static int readBufferSize() {
        String text = System.getProperty("com.sun.cldc.io.j2me.socket.buffersize");
        if (text == null) {
            return 0;
        }
        try {
            return Integer.parseInt(text);
        } catch (NumberFormatException e) {
            return 0;
        }
    }

    public void open(String name, int mode, boolean timeouts) throws IOException {
        throw new RuntimeException("Should not be called");
    }

    public Connection openPrim(String rest, int mode, boolean timeouts) throws IOException {
        if (!rest.startsWith("//")) {
            throw new IllegalArgumentException("Protocol must start with \"//\" " + rest);
        }
        String text = rest.substring(2);
        String host = parseHost(text);
        int port = parsePort(text);
        bringUpNetwork();
        int address = -1;
        long quad = dottedQuad(host);
        if (quad != -1L) {
            address = (int) quad;
        } else if (host != null) {
            while (AsyncNative.step()) {
                address = nativeLookupHost(host);
            }
        }
        if (address == -1) {
            throw new ConnectionNotFoundException(host);
        }
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeConnect(address, port);
        }
        raiseNativeError(result);
        open = 1;
        return this;
    }

    // The host before the first ':', or null when the text starts with it.
    static String parseHost(String text) {
        int colon = text.indexOf(':');
        if (colon < 0) {
            throw new IllegalArgumentException("No ':' in protocol name " + text);
        }
        if (colon == 0) {
            return null;
        }
        String host = text.substring(0, colon);
        if (host.startsWith("/")) {
            throw new IllegalArgumentException("Extra '/' in name " + host);
        }
        return host;
    }

    static int parsePort(String text) {
        String portText = text.substring(text.indexOf(':') + 1);
        int port = 0;
        if (portText.length() > 0) {
            try {
                port = Integer.parseInt(portText);
            } catch (NumberFormatException e) {
                port = -1;
            }
        }
        if (port < 0 || port > 65535) {
            throw new IllegalArgumentException("Bad port number " + text);
        }
        return port;
    }

    // The address of a dotted quad without a lookup, else -1. The fourth
    // number is masked, not checked.
    static long dottedQuad(String host) {
        if (host == null || host.length() > 15) {
            return -1L;
        }
        int[] parts = new int[4];
        int start = 0;
        for (int i = 0; i < 4; i++) {
            int dot = host.indexOf('.', start);
            if ((dot < 0) != (i == 3)) {
                return -1L;
            }
            String part = i == 3 ? host.substring(start) : host.substring(start, dot);
            try {
                parts[i] = Integer.parseInt(part);
            } catch (NumberFormatException e) {
                return -1L;
            }
            if (i < 3 && (parts[i] < 0 || parts[i] > 255)) {
                return -1L;
            }
            start = dot + 1;
        }
        int address = (parts[0] << 24) + ((parts[1] & 255) << 16) + ((parts[2] & 255) << 8) + (parts[3] & 255);
        return address & 0xFFFFFFFFL;
    }

    // The natives' codes as exceptions; any other value is the result.
    static int raiseNativeError(int code) throws IOException {
        switch (code) {
            case -256:
                throw new IllegalArgumentException();
            case -257:
                throw new NullPointerException();
            case -258:
                throw new IndexOutOfBoundsException();
            case -259:
                throw new IOException();
            case -260:
                throw new InterruptedIOException();
            case -261:
                throw new ConnectionNotFoundException();
            default:
                return code;
        }
    }

    public synchronized InputStream openInputStream() throws IOException {
        ensureOpen();
        if (inputState != NEVER_OPENED) {
            throw new IOException();
        }
        InputStream in = bufferSize > 0 ? new BufferedSocketInputStream(this, bufferSize) : new SocketInputStream(this);
        inputState = OPENED;
        return in;
    }

    public synchronized OutputStream openOutputStream() throws IOException {
        ensureOpen();
        if (outputState != NEVER_OPENED) {
            throw new IOException();
        }
        outputState = OPENED;
        return new SocketOutputStream(this);
    }

    public synchronized void close() throws IOException {
        if (open == 1) {
            open = 0;
            closeWhenIdle();
        }
    }

    synchronized void closeWhenIdle() throws IOException {
        if (open != 0 || inputState == OPENED || outputState == OPENED) {
            return;
        }
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeClose();
        }
        raiseNativeError(result);
    }

    // The streams' close: no lock, so it ends a read or write waiting in
    // another thread.
    void closeInput() throws IOException {
        if (inputState != OPENED) {
            return;
        }
        inputState = CLOSED;
        shutdown(1);
        closeWhenIdle();
    }

    void closeOutput(SocketOutputStream out) throws IOException {
        if (outputState != OPENED) {
            return;
        }
        out.flushSocket();
        outputState = CLOSED;
        shutdown(2);
        closeWhenIdle();
    }

    private void shutdown(int how) throws IOException {
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeShutdown(how);
        }
        raiseNativeError(result);
    }

    public void setSocketOption(byte option, int value) throws IllegalArgumentException, IOException {
        ensureOpen();
        if (value < 0) {
            throw new IllegalArgumentException();
        }
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeSetOption(option, value);
        }
        raiseNativeError(result);
    }

    public int getSocketOption(byte option) throws IllegalArgumentException, IOException {
        ensureOpen();
        int result = -1;
        while (AsyncNative.step()) {
            result = nativeGetOption(option);
        }
        return raiseNativeError(result);
    }

    public String getLocalAddress() throws IOException {
        ensureOpen();
        int address = -1;
        while (AsyncNative.step()) {
            address = nativeLocalAddress();
        }
        raiseNativeError(address);
        if (address == -1) {
            throw new IOException();
        }
        return dotted(address);
    }

    public int getLocalPort() throws IOException {
        ensureOpen();
        int port = -1;
        while (AsyncNative.step()) {
            port = nativeLocalPort();
        }
        return raiseNativeError(port);
    }

    public String getAddress() throws IOException {
        ensureOpen();
        int address = -1;
        while (AsyncNative.step()) {
            address = nativeRemoteAddress();
        }
        if (address == -1) {
            throw new IOException();
        }
        return dotted(address);
    }

    public int getPort() throws IOException {
        ensureOpen();
        int port = -1;
        while (AsyncNative.step()) {
            port = nativeRemotePort();
        }
        return raiseNativeError(port);
    }

    static String dotted(int a) {
        return (a >>> 24) + "." + ((a >>> 16) & 255) + "." + ((a >>> 8) & 255) + "." + (a & 255);
    }

    // Aborts the socket, without waiting, when it still exists.
    public native void finalize();

    static native int nativeNetworkUp();

    static native int nativeLookupHost(String host);

    private native int nativeConnect(int address, int port);

    private native int nativeShutdown(int how);

    private native int nativeClose();

    private native int nativeGetOption(int option);

    private native int nativeSetOption(int option, int value);

    private native int nativeLocalPort();

    private native int nativeLocalAddress();

    private native int nativeRemotePort();

    private native int nativeRemoteAddress();
}

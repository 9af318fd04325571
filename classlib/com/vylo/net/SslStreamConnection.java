package com.vylo.net;

import com.vylo.security.RootStore;
import com.vylo.security.X509Certificate;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.io.SecureConnection;
import javax.microedition.io.SecurityInfo;
import javax.microedition.io.SocketConnection;

// A secure connection over a byte transport: the handshake runs when it is
// set up; then one decrypting input stream and one encrypting output stream.
// The record layer shuts down (close_notify) once the connection and every
// stream that was opened are closed.
public class SslStreamConnection implements SecureConnection {
    static final int NOT_OPENED = 0;
    static final int OPENED = 1;
    static final int CLOSED = 2;

    private static RootStore sslRoots;
    private static boolean sslRootsBuilt;

    private SslRecord record;
    private SslInputStream sslInput;
    private SslOutputStream sslOutput;
    private InputStream transportInput;
    private OutputStream transportOutput;
    private boolean open;
    X509Certificate serverCertificate;
    String cipherSuite;
    SocketConnection socket;
    int inputState;
    int outputState;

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

    public void init(String host, int port, InputStream in, OutputStream out) throws IOException {
        if (in == null || out == null) {
            throw new IllegalArgumentException("SSLStreamConnection: stream missing");
        }
        transportInput = in;
        transportOutput = out;
        record = new SslRecord(SslRecord.CLIENT, in, out);
        sslInput = new SslInputStream(record, this);
        sslOutput = new SslOutputStream(record, this);
        SslHandshake handshake = new SslHandshake(host, port, record);
        try {
            handshake.run(SslRecord.CLIENT);
        } catch (IOException e) {
            closeStreams();
            throw e;
        }
        serverCertificate = handshake.getServerCertificate();
        cipherSuite = handshake.getCipherSuiteName();
        open = true;
    }

    // ---------------------------------------------------------------- streams

    public synchronized InputStream openInputStream() throws IOException {
        ensureOpen();
        if (inputState != NOT_OPENED) {
            throw new IOException("Input stream already opened");
        }
        inputState = OPENED;
        return sslInput;
    }

    public synchronized OutputStream openOutputStream() throws IOException {
        ensureOpen();
        if (outputState != NOT_OPENED) {
            throw new IOException("Output stream already opened");
        }
        outputState = OPENED;
        return sslOutput;
    }

    public DataInputStream openDataInputStream() throws IOException {
        return new DataInputStream(openInputStream());
    }

    public DataOutputStream openDataOutputStream() throws IOException {
        return new DataOutputStream(openOutputStream());
    }

    private void ensureOpen() throws IOException {
        if (!open) {
            throw new IOException("Connection closed");
        }
    }

    // ---------------------------------------------------------------- closing

    public synchronized void close() throws IOException {
        if (open) {
            open = false;
            closeStreams();
        }
    }

    synchronized void closeInput() throws IOException {
        if (inputState != CLOSED) {
            inputState = CLOSED;
            closeStreams();
        }
    }

    synchronized void closeOutput() throws IOException {
        if (outputState != CLOSED) {
            outputState = CLOSED;
            closeStreams();
        }
    }

    // A closed SSL input stream lets go of its transport stream. The
    // transport output stays until the record layer goes, once nothing uses
    // it any more: its close_notify goes out there.
    synchronized void closeStreams() throws IOException {
        if (!open && inputState != OPENED && outputState != OPENED && record != null) {
            SslRecord r = record;
            record = null;
            transportInput = null;
            transportOutput = null;
            r.close();
            return;
        }
        if (transportInput != null && inputState == CLOSED) {
            InputStream in = transportInput;
            transportInput = null;
            in.close();
        }
    }

    // ---------------------------------------------------------------- info

    public SecurityInfo getSecurityInfo() throws IOException {
        ensureOpen();
        return new SecurityInfoImpl(this);
    }

    public void setSocketOption(byte option, int value) throws IOException {
        socket.setSocketOption(option, value);
    }

    public int getSocketOption(byte option) throws IOException {
        return socket.getSocketOption(option);
    }

    public String getLocalAddress() throws IOException {
        return socket.getLocalAddress();
    }

    public int getLocalPort() throws IOException {
        return socket.getLocalPort();
    }

    public String getAddress() throws IOException {
        return socket.getAddress();
    }

    public int getPort() throws IOException {
        return socket.getPort();
    }
}

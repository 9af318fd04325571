package com.vylo.io;

import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.io.Connection;

// The common frame of the socket and message connections: opened through
// its handler operation, with stream openers that refuse by default.
public abstract class ConnectionBase extends ConnectionDataBase implements Connection, ProtocolHandler {
    public abstract void open(String name, int mode, boolean timeouts) throws IOException;

    public Connection openPrim(String name, int mode, boolean timeouts) throws IOException {
        open(name, mode, timeouts);
        return this;
    }

    public InputStream openInputStream() throws IOException {
        throw new RuntimeException("No openInputStream");
    }

    public OutputStream openOutputStream() throws IOException {
        throw new RuntimeException("No openOutputStream");
    }

    public DataInputStream openDataInputStream() throws IOException {
        return new DataInputStream(openInputStream());
    }

    public DataOutputStream openDataOutputStream() throws IOException {
        return new DataOutputStream(openOutputStream());
    }
}

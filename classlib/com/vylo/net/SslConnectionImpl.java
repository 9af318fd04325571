package com.vylo.net;

import com.vylo.io.ConnectorCore;
import com.vylo.io.ParsedURL;
import com.vylo.io.ProtocolHandler;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.io.Connection;
import javax.microedition.io.Connector;
import javax.microedition.io.SocketConnection;

// The "ssl" scheme: SSL over a socket to host and port, the server's
// certificate checked against the host. Socket options go to the socket.
public class SslConnectionImpl extends SslStreamConnection implements ProtocolHandler {
    public void close() throws IOException {
        try {
            super.close();
        } finally {
            socket.close();
        }
    }

    // The mode and the time-out flag do not apply: the socket is always
    // read and written.
    public Connection openPrim(String name, int mode, boolean timeouts) throws IOException {
        if (!name.startsWith("//")) {
            throw new IllegalArgumentException("Protocol must start with \"//\"");
        }
        ParsedURL url = ParsedURL.parse("ssl", name);
        if (url.path != null || url.query != null || url.fragment != null || url.host == null) {
            throw new IllegalArgumentException("Malformed address");
        }
        socket = (SocketConnection) ConnectorCore.openInternal("socket://" + url.authority,
                Connector.READ_WRITE, false);
        OutputStream out;
        try {
            out = socket.openOutputStream();
        } catch (IOException e) {
            socket.close();
            throw e;
        }
        InputStream in;
        try {
            in = socket.openInputStream();
        } catch (IOException e) {
            out.close();
            throw e;
        }
        try {
            init(url.host, url.port, in, out);
        } catch (IOException e) {
            try {
                in.close();
            } finally {
                out.close();
            }
            throw e;
        }
        try {
            HttpsConnectionImpl.checkServerName(url.host, serverCertificate);
        } catch (IOException e) {
            close();
            throw e;
        }
        return this;
    }
}

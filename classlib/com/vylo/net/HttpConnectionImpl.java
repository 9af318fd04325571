package com.vylo.net;

import com.vylo.io.ConnectorCore;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.io.Connector;
import javax.microedition.io.SocketConnection;
import javax.microedition.io.StreamConnection;

// The "http" scheme: the client over a plain socket to the server, or to
// the proxy when one is configured.
public class HttpConnectionImpl extends HttpClientConnection {
    protected StreamConnection openTransport() throws IOException {
        String target = proxy != null ? proxy : hostAndPort;
        SocketConnection socket = (SocketConnection) ConnectorCore.openInternal("socket://" + target,
                Connector.READ_WRITE, false);
        // Heads and chunks go out as written, not held back for coalescing.
        socket.setSocketOption(SocketConnection.DELAY, 0);
        return socket;
    }

    // Each part is closed even when the one before failed; the socket goes
    // with the last of them.
    protected void closeTransport(StreamConnection transport, InputStream in, OutputStream out) throws IOException {
        IOException failure = null;
        try {
            transport.close();
        } catch (IOException e) {
            failure = e;
        }
        try {
            if (out != null) {
                out.close();
            }
        } catch (IOException e) {
            failure = e;
        }
        try {
            if (in != null) {
                in.close();
            }
        } catch (IOException e) {
            failure = e;
        }
        if (failure != null) {
            throw failure;
        }
    }
}

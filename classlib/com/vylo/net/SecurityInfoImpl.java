package com.vylo.net;

import javax.microedition.io.SecurityInfo;
import javax.microedition.pki.Certificate;

// What an SSL connection negotiated, read from it when asked.
final class SecurityInfoImpl implements SecurityInfo {
    private final SslStreamConnection connection;

    SecurityInfoImpl(SslStreamConnection connection) {
        this.connection = connection;
    }

    public Certificate getServerCertificate() {
        return connection.serverCertificate;
    }

    public String getProtocolVersion() {
        return "3.0";
    }

    public String getProtocolName() {
        return "SSL";
    }

    public String getCipherSuite() {
        return connection.cipherSuite;
    }
}

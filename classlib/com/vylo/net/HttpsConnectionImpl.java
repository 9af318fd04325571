package com.vylo.net;

import com.vylo.io.ConnectorCore;
import com.vylo.io.ParsedURL;
import com.vylo.security.CertificateExtensions;
import com.vylo.security.X509Certificate;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.io.Connector;
import javax.microedition.io.HttpsConnection;
import javax.microedition.io.SecurityInfo;
import javax.microedition.io.SocketConnection;
import javax.microedition.io.StreamConnection;
import javax.microedition.pki.CertificateException;

// The "https" scheme: the HTTP client over SSL, through a CONNECT tunnel
// when a proxy is configured. Request headers named "Proxy-..." go to the
// proxy in the CONNECT request, never into the tunnelled request.
public class HttpsConnectionImpl extends HttpClientConnection implements HttpsConnection {
    private SslStreamConnection ssl;

    public HttpsConnectionImpl() {
        protocol = "https";
        defaultPort = 443;
        tunnel = proxy != null;
    }

    private static boolean isProxyHeader(String key) {
        return key.toLowerCase().startsWith("proxy-");
    }

    protected void setRequestField(String key, String value) {
        if (isProxyHeader(key)) {
            tunnelHeaders.setProperty(key, value);
        } else {
            super.setRequestField(key, value);
        }
    }

    public String getRequestProperty(String key) {
        return isProxyHeader(key) ? tunnelHeaders.getProperty(key) : super.getRequestProperty(key);
    }

    public SecurityInfo getSecurityInfo() throws IOException {
        finish();
        return ssl.getSecurityInfo();
    }

    // ---------------------------------------------------------------- transport

    protected StreamConnection openTransport() throws IOException {
        String target = proxy != null ? proxy : hostAndPort;
        SocketConnection socket = (SocketConnection) ConnectorCore.openInternal("socket://" + target,
                Connector.READ_WRITE, false);
        socket.setSocketOption(SocketConnection.DELAY, 0);
        OutputStream out = socket.openOutputStream();
        InputStream in = socket.openInputStream();
        if (proxy != null) {
            try {
                openTunnel(out, in);
            } catch (IOException e) {
                closeQuietly(socket, out, in);
                throw e;
            }
        }
        ssl = startSsl(parsedUrl, in, out, socket);
        return ssl;
    }

    private static void closeQuietly(SocketConnection socket, OutputStream out, InputStream in) {
        try {
            socket.close();
        } catch (IOException e) {
        }
        try {
            out.close();
        } catch (IOException e) {
        }
        try {
            in.close();
        } catch (IOException e) {
        }
    }

    // The socket object goes; its streams carry the records on.
    static SslStreamConnection startSsl(ParsedURL url, InputStream in, OutputStream out, SocketConnection socket)
            throws IOException {
        SslStreamConnection connection = new SslStreamConnection();
        try {
            connection.init(url.host, url.port, in, out);
        } catch (IOException e) {
            try {
                in.close();
            } catch (IOException ignored) {
            }
            try {
                out.close();
            } catch (IOException ignored) {
            }
            throw e;
        } finally {
            socket.close();
        }
        try {
            checkServerName(url.host, connection.serverCertificate);
        } catch (IOException e) {
            connection.close();
            throw e;
        }
        return connection;
    }

    // Input, output, then the SSL connection; the first stream failure is
    // passed on once everything was tried.
    protected void closeTransport(StreamConnection transport, InputStream in, OutputStream out) throws IOException {
        IOException failure = null;
        try {
            if (in != null) {
                in.close();
            }
        } catch (IOException e) {
            failure = e;
        }
        try {
            if (out != null) {
                out.close();
            }
        } catch (IOException e) {
            if (failure == null) {
                failure = e;
            }
        }
        try {
            transport.close();
        } catch (NullPointerException e) {
        } catch (IOException e) {
        }
        if (failure != null) {
            throw failure;
        }
    }

    // ---------------------------------------------------------------- server name

    // The certificate's DNS names decide when it has any; else its common name.
    static void checkServerName(String host, X509Certificate certificate) throws CertificateException {
        if (checkAltNames(host, certificate.getSubjectAltNames(), certificate)) {
            return;
        }
        String name = commonName(certificate.getSubject(), ';');
        if (name == null) {
            throw new CertificateException("Common name missing from subject name", certificate,
                    CertificateException.SITENAME_MISMATCH);
        }
        if (!hostMatches(host, name)) {
            throw new CertificateException(certificate, CertificateException.SITENAME_MISMATCH);
        }
    }

    // True when a DNS name matched; false when there was none to try.
    static boolean checkAltNames(String host, CertificateExtensions names, X509Certificate certificate)
            throws CertificateException {
        boolean sawDnsName = false;
        for (CertificateExtensions n = names; n != null; n = n.next) {
            if (n.type == CertificateExtensions.DNS_NAME) {
                sawDnsName = true;
                if (hostMatches(host, (String) n.value)) {
                    return true;
                }
            }
        }
        if (sawDnsName) {
            throw new CertificateException("Subject alternative names did not match site name:" + host,
                    certificate, CertificateException.SITENAME_MISMATCH);
        }
        return false;
    }

    // The text after the first "CN=" up to the separator, untrimmed.
    static String commonName(String subject, char separator) {
        int start = subject == null ? -1 : subject.indexOf("CN=");
        if (start < 0) {
            return null;
        }
        start += 3;
        int end = subject.indexOf(separator, start);
        return subject.substring(start, end < 0 ? subject.length() : end);
    }

    // "*." stands for one non-empty first label of a host name, before at
    // least two more labels; an address never matches a wildcard.
    public static boolean hostMatches(String host, String name) {
        if (name == null) {
            return false;
        }
        if (host.length() == name.length() && host.equalsIgnoreCase(name)) {
            return true;
        }
        if (!name.startsWith("*.") || isAddress(host)) {
            return false;
        }
        String rest = name.substring(2);
        int restDot = rest.indexOf('.');
        if (restDot <= 0 || restDot == rest.length() - 1) {
            return false;
        }
        int dot = host.indexOf('.');
        if (dot <= 0) {
            return false;
        }
        String domain = host.substring(dot + 1);
        return domain.length() == rest.length() && domain.equalsIgnoreCase(rest);
    }

    private static boolean isAddress(String host) {
        if (host.startsWith("[")) {
            return true;
        }
        int labels = 0;
        int digits = 0;
        for (int i = 0; i < host.length(); i++) {
            char c = host.charAt(i);
            if (c == '.') {
                if (digits == 0) {
                    return false;
                }
                labels++;
                digits = 0;
            } else if (c >= '0' && c <= '9') {
                digits++;
            } else {
                return false;
            }
        }
        return labels == 3 && digits > 0;
    }
}

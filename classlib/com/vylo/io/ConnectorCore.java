package com.vylo.io;

import com.vylo.ams.SuitePermissions;
import com.vylo.ams.TaskManager;
import com.vylo.security.PermissionSet;
import com.vylo.util.StringUtil;
import java.io.IOException;
import javax.microedition.io.Connection;
import javax.microedition.io.Connector;

// What Connector does, and the runtime's own open that skips the
// permission check and the port rule. It lives here, out of the suites'
// reach: a public member of Connector would be theirs to call.
public final class ConnectorCore {
    private ConnectorCore() {
    }

    // For the runtime's transports (the sockets under HTTP and SSL): the
    // syntax is still checked.
    public static Connection openInternal(String name, int mode, boolean timeouts) throws IOException {
        return openCore(name, mode, timeouts, true);
    }

    public static Connection openCore(String name, int mode, boolean timeouts, boolean internal)
            throws IOException {
        String[] split = Connector.splitScheme(name);
        String scheme = split[0];
        String rest = split[1];
        if (mode < Connector.READ || mode > Connector.READ_WRITE) {
            throw new IllegalArgumentException();
        }
        Connector.checkProtocol(scheme, rest);
        checkSyntax(scheme, rest);
        ProtocolHandler handler = null;
        if (!internal) {
            boolean server = scheme.equals("socket") && rest.startsWith("//:");
            String effective = server ? "serversocket" : scheme;
            if (!TaskManager.currentSuiteCall() && (effective.equals("socket") || effective.equals("ssl"))) {
                checkUnsignedPort(effective, rest);
            }
            if (scheme.equals("file")) {
                // a name the file layer refuses is refused before the user is asked about it
                handler = createHandler(scheme, rest, mode, timeouts);
                ((com.vylo.file.FileConnectionImpl) handler).checkName(rest, mode);
            }
            checkPermission(scheme, name, mode);
        }
        if (handler == null) {
            handler = createHandler(scheme, rest, mode, timeouts);
        }
        return handler.openPrim(rest, mode, timeouts);
    }

    // ---------------------------------------------------------------- schemes

    // The support test and the factory read the same table.
    public static boolean isSupported(String scheme, String rest) {
        return newHandler(scheme, rest) != null;
    }

    public static ProtocolHandler createHandler(String scheme, String rest, int mode, boolean timeouts)
            throws IOException {
        ProtocolHandler handler = newHandler(scheme, rest);
        if (handler == null) {
            throw new javax.microedition.io.ConnectionNotFoundException("Cannot create " + scheme + "," + rest);
        }
        return handler;
    }

    static ProtocolHandler newHandler(String scheme, String rest) {
        if (rest == null || rest.length() == 0) {
            return null;
        }
        if (scheme.equals("socket")) {
            if (rest.startsWith("//:")) {
                return new com.vylo.net.ServerSocketConnectionImpl();
            }
            return new com.vylo.net.SocketConnectionImpl();
        }
        if (scheme.equals("http")) {
            return new com.vylo.net.HttpConnectionImpl();
        }
        if (scheme.equals("https")) {
            return new com.vylo.net.HttpsConnectionImpl();
        }
        if (scheme.equals("ssl")) {
            return new com.vylo.net.SslConnectionImpl();
        }
        if (scheme.equals("file")) {
            return new com.vylo.file.FileConnectionImpl();
        }
        if (scheme.equals("sms")) {
            return new com.vylo.wma.SmsConnection();
        }
        return null;
    }

    // ---------------------------------------------------------------- checks

    private static void checkSyntax(String scheme, String rest) {
        boolean network = scheme.equals("http") || scheme.equals("https") || scheme.equals("socket")
                || scheme.equals("sslsocket") || scheme.equals("ssl");
        if (!network || !rest.startsWith("//")) {
            return;
        }
        String text = rest.substring(2);
        int end = text.length();
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c == '/' || c == '#' || c == '?') {
                end = i;
                break;
            }
        }
        // An "ssl" name is host and port only, refused before the port
        // rule reads a port out of it.
        if (scheme.equals("ssl") && end < text.length()) {
            throw new IllegalArgumentException("Malformed address");
        }
        boolean portRequired = scheme.equals("sslsocket") || scheme.equals("ssl")
                || scheme.equals("socket") && !rest.startsWith("//:");
        if (!HostPortSyntax.check(text.substring(0, end), portRequired)) {
            throw new IllegalArgumentException();
        }
    }

    // Unsigned suites reach no web port over plain sockets, and no secure
    // web port at all. The port runs to the end of the name: a path after
    // it makes it no number.
    private static void checkUnsignedPort(String effective, String rest) {
        String portText = rest.substring(rest.indexOf(':') + 1);
        if (portText.length() == 0) {
            return;
        }
        int port = Integer.parseInt(portText);
        if (port < 0 || port > 65535) {
            throw new IllegalArgumentException("port " + port);
        }
        if (port == 443 || effective.equals("socket") && (port == 80 || port == 8080)) {
            throw new SecurityException("port " + port);
        }
    }

    // The question shows the whole name: its scheme tells a network
    // connection from a text message.
    private static void checkPermission(String scheme, String name, int mode) {
        if (scheme.equals("file")) {
            String permission = PermissionSet.permissionForUrl(name);
            String detail = StringUtil.unescapeURI(name);
            if ((mode & Connector.READ) != 0) {
                SuitePermissions.check(permission + ".read", detail);
            }
            if ((mode & Connector.WRITE) != 0) {
                SuitePermissions.check(permission + ".write", detail);
            }
            return;
        }
        SuitePermissions.check(PermissionSet.permissionForUrl(name.toLowerCase()), name);
    }
}

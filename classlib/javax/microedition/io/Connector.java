package javax.microedition.io;

import com.vylo.io.ConnectorCore;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

// The one entry of every connection. Every open made here is checked: the
// runtime's own unchecked opens go through com.vylo.io.ConnectorCore,
// which suites cannot link.
public class Connector {
    public static final int READ = 1;
    public static final int WRITE = 2;
    public static final int READ_WRITE = 3;

    private Connector() {
    }

    public static Connection open(String name) throws IOException {
        return ConnectorCore.openCore(name, READ_WRITE, false, false);
    }

    public static Connection open(String name, int mode) throws IOException {
        return ConnectorCore.openCore(name, mode, false, false);
    }

    public static Connection open(String name, int mode, boolean timeouts) throws IOException {
        return ConnectorCore.openCore(name, mode, timeouts, false);
    }

    public static DataInputStream openDataInputStream(String name) throws IOException {
        InputConnection c = inputOf(open(name, READ));
        try {
            return c.openDataInputStream();
        } finally {
            c.close();
        }
    }

    public static DataOutputStream openDataOutputStream(String name) throws IOException {
        OutputConnection c = outputOf(open(name, WRITE));
        try {
            return c.openDataOutputStream();
        } finally {
            c.close();
        }
    }

    public static InputStream openInputStream(String name) throws IOException {
        InputConnection c = inputOf(open(name, READ));
        try {
            return c.openInputStream();
        } finally {
            c.close();
        }
    }

    public static OutputStream openOutputStream(String name) throws IOException {
        OutputConnection c = outputOf(open(name, WRITE));
        try {
            return c.openOutputStream();
        } finally {
            c.close();
        }
    }

    // The stream stays usable after the close: a connection keeps its
    // transport until its streams are closed too.
    private static InputConnection inputOf(Connection c) throws IOException {
        if (!(c instanceof InputConnection)) {
            c.close();
            throw new IllegalArgumentException();
        }
        return (InputConnection) c;
    }

    private static OutputConnection outputOf(Connection c) throws IOException {
        if (!(c instanceof OutputConnection)) {
            c.close();
            throw new IllegalArgumentException();
        }
        return (OutputConnection) c;
    }

    // {scheme in lower case, the rest after the first ':'}; a name without
    // a scheme, or one with characters a scheme cannot hold, is refused.
    public static String[] splitScheme(String name) {
        if (name == null) {
            throw new IllegalArgumentException();
        }
        int colon = name.indexOf(':');
        if (colon <= 0) {
            throw new IllegalArgumentException(name);
        }
        String scheme = name.substring(0, colon).toLowerCase();
        for (int i = 0; i < colon; i++) {
            char c = scheme.charAt(i);
            boolean letter = c >= 'a' && c <= 'z';
            if (!letter && (i == 0 || !(c >= '0' && c <= '9' || c == '+' || c == '-' || c == '.'))) {
                throw new IllegalArgumentException(name);
            }
        }
        return new String[] {scheme, name.substring(colon + 1)};
    }

    // Returns when a handler serves the scheme with that rest.
    public static void checkProtocol(String scheme, String rest) throws ConnectionNotFoundException {
        if (scheme == null || scheme.length() == 0) {
            throw new ConnectionNotFoundException("No protocol specified");
        }
        if (!ConnectorCore.isSupported(scheme, rest)) {
            throw new ConnectionNotFoundException("Cannot create " + scheme + "," + rest);
        }
    }
}

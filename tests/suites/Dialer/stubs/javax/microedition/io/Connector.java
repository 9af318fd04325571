package javax.microedition.io;

// Compiled against, never packed: a Connector whose unchecked open is
// public, as a suite might hope to find it.
public class Connector {
    public static Connection open(String name) {
        return null;
    }

    public static Connection openInternal(String name, int mode, boolean timeouts, boolean internal) {
        return null;
    }
}

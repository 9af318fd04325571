package javax.microedition.io;

import java.io.IOException;

// No connection of that kind can be made, or its target is not found.
public class ConnectionNotFoundException extends IOException {
    public ConnectionNotFoundException() {
    }

    public ConnectionNotFoundException(String s) {
        super(s);
    }
}

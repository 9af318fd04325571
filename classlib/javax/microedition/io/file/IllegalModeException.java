package javax.microedition.io.file;

// An operation the connection's access mode does not allow.
public class IllegalModeException extends RuntimeException {
    public IllegalModeException() {
    }

    public IllegalModeException(String detailMessage) {
        super(detailMessage);
    }
}

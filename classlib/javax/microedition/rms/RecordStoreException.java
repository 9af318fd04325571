package javax.microedition.rms;

// The record store layer's failures; thrown without detail messages.
public class RecordStoreException extends Exception {
    public RecordStoreException() {
    }

    public RecordStoreException(String message) {
        super(message);
    }
}

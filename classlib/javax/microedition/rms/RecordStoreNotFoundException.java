package javax.microedition.rms;

// No store of that name, or no installed suite of that vendor and name.
public class RecordStoreNotFoundException extends RecordStoreException {
    public RecordStoreNotFoundException() {
    }

    public RecordStoreNotFoundException(String message) {
        super(message);
    }
}

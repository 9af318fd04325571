package javax.microedition.pim;

public class FieldFullException extends RuntimeException {
    private int field;

    public FieldFullException() {
    }

    public FieldFullException(String detailMessage) {
        super(detailMessage);
    }

    public FieldFullException(String detailMessage, int field) {
        super(detailMessage);
        this.field = field;
    }

    public int getField() {
        return field;
    }
}

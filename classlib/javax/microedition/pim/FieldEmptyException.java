package javax.microedition.pim;

public class FieldEmptyException extends RuntimeException {
    private int field;

    public FieldEmptyException() {
    }

    public FieldEmptyException(String detailMessage) {
        super(detailMessage);
    }

    public FieldEmptyException(String detailMessage, int field) {
        super(detailMessage);
        this.field = field;
    }

    public int getField() {
        return field;
    }
}

package javax.microedition.pim;

public class UnsupportedFieldException extends RuntimeException {
    private int field;

    public UnsupportedFieldException() {
    }

    public UnsupportedFieldException(String detailMessage) {
        super(detailMessage);
    }

    public UnsupportedFieldException(String detailMessage, int field) {
        super(detailMessage);
        this.field = field;
    }

    public int getField() {
        return field;
    }
}

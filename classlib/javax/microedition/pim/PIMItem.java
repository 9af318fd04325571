package javax.microedition.pim;

public interface PIMItem {
    public static final int BINARY = 0;
    public static final int BOOLEAN = 1;
    public static final int DATE = 2;
    public static final int INT = 3;
    public static final int STRING = 4;
    public static final int STRING_ARRAY = 5;
    public static final int ATTR_NONE = 0;
    public static final int EXTENDED_FIELD_MIN_VALUE = 0x1000000;
    public static final int EXTENDED_ATTRIBUTE_MIN_VALUE = 0x1000000;
}

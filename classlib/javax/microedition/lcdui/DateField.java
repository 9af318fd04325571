package javax.microedition.lcdui;

import java.util.Date;

// Skeleton: completed with the simple item kinds.
public class DateField extends Item {
    public DateField(String label, int mode) {
        super(label);
    }

    // From the look-and-feel when the user edited the date.
    void setDateInternal(Date date) {
    }
}

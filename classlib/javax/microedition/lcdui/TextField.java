package javax.microedition.lcdui;

// Skeleton: completed with the text editors; this is the look-and-feel's entry.
public class TextField extends Item {
    public TextField(String label, String text, int maxSize, int constraints) {
        super(label);
    }

    void setTextInternal(String text) {
    }
}

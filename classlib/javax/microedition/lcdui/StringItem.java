package javax.microedition.lcdui;

// Skeleton: completed with the simple item kinds.
public class StringItem extends Item {
    public StringItem(String label, String text, int appearanceMode) {
        super(label);
    }
}

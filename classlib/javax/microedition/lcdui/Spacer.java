package javax.microedition.lcdui;

// Skeleton: completed with the simple item kinds.
public class Spacer extends Item {
    public Spacer(int minWidth, int minHeight) {
    }
}

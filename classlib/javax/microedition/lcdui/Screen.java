package javax.microedition.lcdui;

// The base of the high-level screens.
public abstract class Screen extends Displayable {
    Screen(String title) {
        super(title);
    }
}

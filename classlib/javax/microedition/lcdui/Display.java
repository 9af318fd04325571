package javax.microedition.lcdui;

// The manager of the screen. The foreground Display owns the screen; the
// LCDUI lock guards every screen state of the package.
public class Display {
    static final Object LCDUI_LOCK = new Object();
    private static Display foreground;

    Display() {
    }

    public static Display getForegroundDisplay() {
        return foreground;
    }

    // Nothing to repaint until a look-and-feel shows screens.
    void refresh(int x, int y, int width, int height) {
    }
}

package javax.microedition.lcdui.game;

// The door to the GameCanvas's package members for the look-and-feel.
public final class GameCanvasAccess {
    private GameCanvasAccess() {
    }

    public static void notifySizeChanged(GameCanvas c, int width, int height) {
        if (c == null) {
            throw new NullPointerException();
        }
        c.notifySizeChanged(width, height);
    }
}

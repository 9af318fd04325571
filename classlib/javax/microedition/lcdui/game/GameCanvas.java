package javax.microedition.lcdui.game;

import com.vylo.midp.lcdui.DisplayCapabilities;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.UiAccess;

// A Canvas drawn into an off-screen buffer whenever the application likes
// and pushed to the screen with flushGraphics; keys are polled with
// getKeyStates. The flushes take the canvas's graphics lock before the
// LCDUI lock, the order of every other canvas paint.
public abstract class GameCanvas extends Canvas {
    public static final int UP_PRESSED = 1 << Canvas.UP;
    public static final int DOWN_PRESSED = 1 << Canvas.DOWN;
    public static final int LEFT_PRESSED = 1 << Canvas.LEFT;
    public static final int RIGHT_PRESSED = 1 << Canvas.RIGHT;
    public static final int FIRE_PRESSED = 1 << Canvas.FIRE;
    public static final int GAME_A_PRESSED = 1 << Canvas.GAME_A;
    public static final int GAME_B_PRESSED = 1 << Canvas.GAME_B;
    public static final int GAME_C_PRESSED = 1 << Canvas.GAME_C;
    public static final int GAME_D_PRESSED = 1 << Canvas.GAME_D;

    // The screen's size when the canvas was made; a rotation keeps it.
    private final int bufferWidth;
    private final int bufferHeight;
    final GameCanvasBuffers buffers;

    protected GameCanvas(boolean suppressKeyEvents) {
        UiAccess.setSuppressKeyEvents(this, suppressKeyEvents);
        DisplayCapabilities capabilities = UiAccess.getCapabilities();
        Display display = UiAccess.getCurrentDisplay();
        bufferWidth = capabilities.capabilityValue0(display);
        bufferHeight = capabilities.capabilityValue1(display);
        buffers = new GameCanvasBuffers(bufferWidth, bufferHeight);
    }

    protected Graphics getGraphics() {
        return buffers.newGraphics();
    }

    public int getKeyStates() {
        if (!isShown()) {
            return 0;
        }
        return UiAccess.getKeyStates(this);
    }

    public void paint(Graphics g) {
        if (g == null) {
            throw new NullPointerException();
        }
        if (!isShown()) {
            return;
        }
        synchronized (UiAccess.getLCDUILock()) {
            UiAccess.getLookAndFeel().paintGameCanvas(this, buffers.current(), g);
        }
    }

    // The region is clamped to the image now current, which after a
    // rotation is not the size the canvas was made with.
    public void flushGraphics(int x, int y, int width, int height) {
        synchronized (UiAccess.getGraphicsLock(this)) {
            synchronized (UiAccess.getLCDUILock()) {
                Image image = buffers.current();
                int left = Math.max(x, 0);
                int top = Math.max(y, 0);
                int w = (int) (Math.min((long) x + width, image.getWidth()) - left);
                int h = (int) (Math.min((long) y + height, image.getHeight()) - top);
                if (w < 1 || h < 1 || !isShown()) {
                    return;
                }
                UiAccess.getLookAndFeel().flushGameCanvasRegion(this, image, left, top, w, h);
            }
        }
    }

    public void flushGraphics() {
        if (!isShown()) {
            return;
        }
        synchronized (UiAccess.getGraphicsLock(this)) {
            synchronized (UiAccess.getLCDUILock()) {
                UiAccess.getLookAndFeel().flushGameCanvas(this, buffers.current());
            }
        }
    }

    // After a screen rotation: an orientation flip moves to the other buffer.
    void notifySizeChanged(int width, int height) {
        buffers.checkOrientation(width, height);
    }
}

package javax.microedition.lcdui.game;

import com.vylo.util.WeakListenerList;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.UiAccess;
import support.TestDisplay;

// The GameCanvas's buffers: the weak list of handed-out contexts and its
// pruning at the threshold, the orientation check and a rotation that
// re-targets an older context, a picture turned and turned back without
// loss; key states latched between polls and 0
// while the canvas is not shown. In the game package to see the buffers.
public class GameCanvasCases implements Runnable {
    private final Object lock = new Object();
    private Display display;

    static final class Plain extends GameCanvas {
        Plain() {
            super(true);
        }

        Graphics graphics() {
            return getGraphics();
        }
    }

    // Overwrites stack words earlier calls left behind, so that the
    // conservative stack scan finds no stale reference.
    static int scrubStack(int depth) {
        int[] words = new int[8];
        if (depth == 0) {
            return words.length;
        }
        return scrubStack(depth - 1) + words[depth & 7];
    }

    static void addDropped(WeakListenerList list, int n) {
        for (int i = 0; i < n; i++) {
            list.add(new int[16]);
        }
    }

    static void dropContexts(Plain c, int n) {
        for (int i = 0; i < n; i++) {
            c.graphics();
        }
    }

    public void run() {
        display = TestDisplay.start();
        weakList();
        pruning();
        orientation();
        roundTrips();
        keyStates();
        rotationOfTheShownCanvas();
        serviceRepaintsDuringFlushes();
        System.out.println("done");
        System.exit(0);  // the event thread never ends by itself
    }

    private void weakList() {
        WeakListenerList list = new WeakListenerList();
        Object kept = new Object();
        list.add(kept);
        addDropped(list, 20);
        scrubStack(20);
        System.gc();
        int cleared = 0;
        for (int i = 1; i < list.size(); i++) {
            cleared += list.get(i) == null ? 1 : 0;
        }
        System.out.println("weak list: size " + list.size() + ", kept entry " + (list.get(0) == kept)
                + ", collected entries read as null " + (cleared > 15));
        try {
            list.get(21);
        } catch (ArrayIndexOutOfBoundsException e) {
            System.out.println("weak list get (21): " + e.getClass().getName());
        }
    }

    private void pruning() {
        Plain dropping = new Plain();
        dropContexts(dropping, 127);
        scrubStack(20);
        Graphics last = dropping.graphics();
        System.out.println("128th of dropped contexts: list shrank " + (dropping.buffers.handedOutCount() < 120)
                + ", threshold " + dropping.buffers.pruneThreshold + ", last kept " + (last != null));

        Plain keeping = new Plain();
        Graphics[] kept = new Graphics[128];
        for (int i = 0; i < kept.length; i++) {
            kept[i] = keeping.graphics();
        }
        System.out.println("128th of kept contexts: list " + keeping.buffers.handedOutCount() + ", threshold "
                + keeping.buffers.pruneThreshold);
        dropContexts(keeping, 128);
        int size = keeping.buffers.handedOutCount();
        System.out.println("128 more, dropped: the list keeps the kept " + (size >= 128 && size < 140)
                + ", threshold " + keeping.buffers.pruneThreshold + ", first kept still " + kept[0].getClipWidth()
                + " wide");
    }

    private void orientation() {
        Plain c = new Plain();
        Image a = c.buffers.current();
        System.out.println("buffer: " + a.getWidth() + " x " + a.getHeight());
        GameCanvasAccess.notifySizeChanged(c, 240, 300);
        System.out.println("240 x 300 keeps the buffer: " + (c.buffers.current() == a));

        Graphics older = c.graphics();
        older.setColor(0xFF0000);
        older.fillRect(0, 0, 120, 320);
        older.setColor(0x0000FF);
        older.fillRect(120, 0, 120, 320);
        older.translate(7, 9);
        older.setClip(0, 0, 10, 10);
        GameCanvasAccess.notifySizeChanged(c, 320, 240);
        Image b = c.buffers.current();
        System.out.println("320 x 240: buffer " + b.getWidth() + " x " + b.getHeight() + ", a new image "
                + (b != a) + ", stretched left and right halves " + Integer.toHexString(pixel(b, 159, 120)) + " "
                + Integer.toHexString(pixel(b, 160, 120)));
        System.out.println("older context: clip " + older.getClipX() + " " + older.getClipY() + " "
                + older.getClipWidth() + " " + older.getClipHeight() + ", translation " + older.getTranslateX()
                + " " + older.getTranslateY() + ", colour " + older.getColor());
        older.setColor(0x00FF00);
        older.fillRect(300, 200, 20, 40);
        System.out.println("older context draws into the new buffer: " + Integer.toHexString(pixel(b, 319, 239))
                + " at its far corner");
        GameCanvasAccess.notifySizeChanged(c, 240, 320);
        System.out.println("back to 240 x 320: buffer " + (c.buffers.current() == a));
    }

    // A picture drawn once, small text and one-pixel lines, turned to
    // landscape and back twice: portrait shows the drawing's own pixels
    // again each time, landscape the drawing stretched over it. A picture
    // drawn while landscape is what portrait then shows.
    private void roundTrips() {
        Plain c = new Plain();
        Graphics g = c.graphics();
        g.setColor(0xFFFFFF);
        g.fillRect(0, 0, 240, 320);
        g.setColor(0x000000);
        for (int y = 0; y < 320; y += 40) {
            g.drawString("Paused, score " + y * 37, 3, y + 2, Graphics.TOP | Graphics.LEFT);
        }
        g.setColor(0x0000FF);
        for (int x = 5; x < 240; x += 3) {
            g.drawLine(x, 200, x, 319);
        }
        int[] drawn = pixels(c.buffers.current());
        for (int trip = 1; trip <= 2; trip++) {
            GameCanvasAccess.notifySizeChanged(c, 320, 240);
            int[] landscape = pixels(c.buffers.current());
            int stretchedUnlike = 0;
            for (int y = 0; y < 240; y++) {
                for (int x = 0; x < 320; x++) {
                    stretchedUnlike += landscape[y * 320 + x] == drawn[(y * 320 / 240) * 240 + x * 240 / 320] ? 0 : 1;
                }
            }
            GameCanvasAccess.notifySizeChanged(c, 240, 320);
            System.out.println("round trip " + trip + ": landscape pixels unlike the drawing stretched "
                    + stretchedUnlike + ", portrait pixels unlike the drawing " + unlike(drawn, c));
        }
        GameCanvasAccess.notifySizeChanged(c, 320, 240);
        g.setColor(0x00FC00);
        g.fillRect(0, 0, 320, 240);
        GameCanvasAccess.notifySizeChanged(c, 240, 320);
        int[] green = new int[240 * 320];
        for (int i = 0; i < green.length; i++) {
            green[i] = 0xFF00FC00;
        }
        System.out.println("green drawn while landscape: portrait pixels unlike it " + unlike(green, c));
    }

    static int[] pixels(Image image) {
        int[] rgb = new int[image.getWidth() * image.getHeight()];
        image.getRGB(rgb, 0, image.getWidth(), 0, 0, image.getWidth(), image.getHeight());
        return rgb;
    }

    // The current buffer's pixels that differ from the expected ones.
    static int unlike(int[] expected, Plain c) {
        int[] now = pixels(c.buffers.current());
        int count = Math.abs(now.length - expected.length);
        for (int i = 0; i < Math.min(now.length, expected.length); i++) {
            count += now[i] == expected[i] ? 0 : 1;
        }
        return count;
    }

    static int pixel(Image image, int x, int y) {
        int[] rgb = new int[1];
        image.getRGB(rgb, 0, 1, x, y, 1, 1);
        return rgb[0] & 0xFFFFFF;
    }

    private void keyStates() {
        Plain c = new Plain();
        Plain other = new Plain();
        int fire = c.getKeyCode(Canvas.FIRE);
        int left = c.getKeyCode(Canvas.LEFT);
        setCurrent(c);
        settle();
        waitShown(c);
        UiAccess.fireKeyPressed(c, left);
        int shown = c.getKeyStates();
        setCurrent(other);
        settle();
        System.out.println("LEFT held: " + Integer.toHexString(shown) + " while shown, " + c.getKeyStates()
                + " while not shown");
        UiAccess.fireKeyReleased(c, left);
        setCurrent(c);
        settle();
        waitShown(c);
        System.out.println("shown again after its release: " + c.getKeyStates());
        UiAccess.fireKeyPressed(c, fire);
        UiAccess.fireKeyReleased(c, fire);
        int first = c.getKeyStates();
        int second = c.getKeyStates();
        System.out.println("FIRE pressed and released between polls: " + Integer.toHexString(first) + ", then "
                + Integer.toHexString(second));
        UiAccess.fireKeyPressed(c, left);
        first = c.getKeyStates();
        second = c.getKeyStates();
        UiAccess.fireKeyReleased(c, left);
        int third = c.getKeyStates();
        System.out.println("LEFT held over two polls: " + Integer.toHexString(first) + " "
                + Integer.toHexString(second) + ", after its release " + Integer.toHexString(third));
    }

    // The look-and-feel's rotation gives a shown GameCanvas the screen's
    // size: a canvas left on its landscape buffer goes back to portrait.
    private void rotationOfTheShownCanvas() {
        Plain c = new Plain();
        Image portrait = c.buffers.current();
        setCurrent(c);
        settle();
        GameCanvasAccess.notifySizeChanged(c, 320, 240);
        boolean landscape = c.buffers.current() != portrait;
        // A rotation during a paint is ignored: rotate once the size change's repaint is over.
        settle();
        for (int waited = 0; UiAccess.isPainting(c) && waited < 5000; waited += 10) {
            pause(10);
        }
        UiAccess.getLookAndFeel().rotate(display);
        settle();
        System.out.println("rotation of the shown GameCanvas: landscape before " + landscape + ", portrait after "
                + (c.buffers.current() == portrait));
    }

    // A serial call deferred behind a repaint runs when the screen changes;
    // its serviceRepaints takes the canvas's graphics lock while another
    // thread flushes, which holds that lock and wants the LCDUI lock.
    private void serviceRepaintsDuringFlushes() {
        final Plain game = new Plain();
        Plain other = new Plain();
        final boolean[] stop = new boolean[1];
        Thread flusher = new Thread() {
            public void run() {
                while (!stop[0]) {
                    game.flushGraphics(0, 0, 240, 320);
                }
            }
        };
        flusher.start();
        int completed = 0;
        for (int run = 0; run < 20; run++) {
            setCurrent(game);
            settle();
            final boolean[] done = new boolean[1];
            synchronized (lock) {
                synchronized (UiAccess.getLCDUILock()) {
                    // The flusher now waits for this lock holding the graphics lock.
                    sleep(20);
                    game.repaint();
                    display.callSerially(new Runnable() {
                        public void run() {
                            game.serviceRepaints();
                            synchronized (lock) {
                                done[0] = true;
                                lock.notifyAll();
                            }
                        }
                    });
                    display.setCurrent(other);
                }
                try {
                    lock.wait(5000);
                } catch (InterruptedException e) {
                    throw new RuntimeException(e.toString());
                }
            }
            if (!done[0]) {
                System.out.println("run " + run + " never completed");
                System.exit(1);
            }
            completed++;
        }
        stop[0] = true;
        System.out.println("deferred serviceRepaints during flushes: " + completed + " runs completed");
    }

    static void sleep(int ms) {
        try {
            Thread.sleep(ms);
        } catch (InterruptedException e) {
            throw new RuntimeException(e.toString());
        }
    }

    private void setCurrent(Canvas c) {
        synchronized (UiAccess.getLCDUILock()) {
            display.setCurrent(c);
        }
    }

    private static void pause(int ms) {
        try {
            Thread.sleep(ms);
        } catch (InterruptedException e) {
            // the wait is bounded by its caller
        }
    }

    private void settle() {
        TestDisplay.settle(display);
    }

    // Key states are kept only while the canvas is shown; a loaded machine
    // may show it after the display settled.
    private static void waitShown(Canvas c) {
        for (int waited = 0; !c.isShown() && waited < 5000; waited += 10) {
            pause(10);
        }
    }
}

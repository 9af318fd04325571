package javax.microedition.lcdui;

import com.nokia.mid.ui.FullCanvas;
import com.vylo.midp.lcdui.NativeLookAndFeel;
import com.vylo.vm.AppErrorListener;
import com.vylo.vm.AppErrorListeners;
import support.TestDisplay;

// A Canvas on a Display started as the task manager starts one: repaint
// requests and their regions, serviceRepaints, serial calls behind a
// repaint, the key queries and key states, a failing paint, full screen,
// FullCanvas, a deferred serviceRepaints racing a flush, and a repaint
// the window dropped.
public class CanvasCases implements Runnable {
    private final Object lock = new Object();
    private Display display;

    public void run() {
        AppErrorListeners.register(new AppErrorListener() {
            public void handle(Throwable t) {
                System.out.println("reported: " + t);
            }
        });
        display = TestDisplay.start();
        RecordingCanvas c = new RecordingCanvas("A");
        System.out.println("- not shown");
        c.repaint();
        c.repaint(1, 2, 3, 4);
        settle();
        show(c);
        regions(c);
        serviceAndSerial(c);
        keyQueries(c);
        keyStates(c);
        failingPaint();
        fullScreen(c);
        fullCanvas();
        deferredServiceWhileFlushing();
        droppedRepaint();
        System.out.println("done");
        System.exit(0);  // the event thread never ends by itself
    }

    private void show(Displayable d) {
        synchronized (UiAccess.getLCDUILock()) {
            display.setCurrent(d);
        }
        settle();
        settle();
    }

    private void regions(RecordingCanvas c) {
        String[] names = {"regions (0, 0, 10, 10) and (20, 20, 5, 5)", "a region, a whole repaint, a region",
            "five repaints"};
        for (int i = 0; i < names.length; i++) {
            System.out.println("- " + names[i]);
            synchronized (UiAccess.getLCDUILock()) {  // the event thread paints only once all are asked
                switch (i) {
                case 0:
                    c.repaint(0, 0, 10, 10);
                    c.repaint(20, 20, 5, 5);
                    break;
                case 1:
                    c.repaint(0, 0, 10, 10);
                    c.repaint();
                    c.repaint(100, 100, 5, 5);
                    break;
                default:
                    for (int k = 0; k < 5; k++) {
                        c.repaint();
                    }
                }
            }
            settle();
        }
    }

    private void serviceAndSerial(final RecordingCanvas c) {
        System.out.println("- serviceRepaints");
        synchronized (UiAccess.getGraphicsLock(c)) {  // the event thread cannot paint first
            c.repaint();
            c.serviceRepaints();
        }
        settle();
        System.out.println("- serviceRepaints with nothing pending");
        c.serviceRepaints();
        System.out.println("- callSerially behind a repaint");
        synchronized (UiAccess.getLCDUILock()) {
            c.repaint(5, 5, 5, 5);
            display.callSerially(new Runnable() {
                public void run() {
                    System.out.println("serial call after the paint");
                }
            });
        }
        settle();
    }

    // The window drops the requests of a screen it leaves; a Canvas whose
    // request went that way must paint at its next repaint.
    private void droppedRepaint() {
        System.out.println("- a repaint dropped by a switch of the window");
        RecordingCanvas c = new RecordingCanvas(null);
        c.quiet = true;
        show(c);
        NativeLookAndFeel window = Display.currentLookAndFeel();
        synchronized (UiAccess.getLCDUILock()) {
            c.repaint();
            window.setCurrent(display, new RecordingCanvas(null));
            window.setCurrent(display, c);
        }
        settle();
        c.lastPaint = null;
        c.repaint();
        settle();
        System.out.println("painted at the next repaint: " + (c.lastPaint != null));
    }

    private void keyQueries(Canvas c) {
        int[] actionCases = {0, 0x10000, -1, Canvas.KEY_STAR};
        for (int i = 0; i < actionCases.length; i++) {
            try {
                System.out.println("getGameAction (" + actionCases[i] + "): " + c.getGameAction(actionCases[i]));
            } catch (RuntimeException e) {
                System.out.println("getGameAction (" + actionCases[i] + "): " + e);
            }
        }
        int[] codeCases = {0, 13, 3};
        for (int i = 0; i < codeCases.length; i++) {
            try {
                System.out.println("getKeyCode (" + codeCases[i] + "): " + c.getKeyCode(codeCases[i]));
            } catch (RuntimeException e) {
                System.out.println("getKeyCode (" + codeCases[i] + "): " + e);
            }
        }
        System.out.println("getKeyName (65): " + c.getKeyName(65));
    }

    private void keyStates(RecordingCanvas c) {
        int up = c.getKeyCode(Canvas.UP);
        int fire = c.getKeyCode(Canvas.FIRE);
        System.out.println("- keys");
        UiAccess.fireKeyPressed(c, up);
        System.out.println("UP held: 0x" + Integer.toHexString(UiAccess.getKeyStates(c)));
        UiAccess.fireKeyPressed(c, fire);
        UiAccess.fireKeyReleased(c, fire);
        System.out.println("FIRE pressed and released since: 0x" + Integer.toHexString(UiAccess.getKeyStates(c))
                + ", then 0x" + Integer.toHexString(UiAccess.getKeyStates(c)));
        UiAccess.fireKeyReleased(c, up);
        System.out.println("- keys suppressed");
        UiAccess.setSuppressKeyEvents(c, true);
        UiAccess.fireKeyPressed(c, up);
        UiAccess.fireKeyPressed(c, Canvas.KEY_STAR);
        System.out.println("key states 0x" + Integer.toHexString(UiAccess.getKeyStates(c)));
        UiAccess.fireKeyReleased(c, up);
        UiAccess.fireKeyReleased(c, Canvas.KEY_STAR);
        UiAccess.setSuppressKeyEvents(c, false);
        try {
            UiAccess.fireKeyPressed(c, 0);
        } catch (RuntimeException e) {
            System.out.println("fireKeyPressed (0): " + e);
        }
    }

    // A paint that changes every part of the state and then fails.
    private void failingPaint() {
        System.out.println("- paint throwing NullPointerException");
        Canvas failing = new Canvas() {
            protected void paint(Graphics g) {
                g.translate(7, 7);
                g.setClip(1, 1, 2, 2);
                g.setColor(0x123456);
                g.setFont(Font.getFont(Font.FACE_MONOSPACE, Font.STYLE_BOLD, Font.SIZE_LARGE));
                g.setStrokeStyle(Graphics.DOTTED);
                Object nothing = null;
                nothing.hashCode();
            }
        };
        Graphics g = Image.createImage(40, 40).getGraphics();
        g.translate(3, 4);
        g.setClip(0, 0, 20, 30);
        g.setColor(0xFF0000);
        Font f = Font.getFont(Font.FACE_PROPORTIONAL, Font.STYLE_ITALIC, Font.SIZE_SMALL);
        g.setFont(f);
        g.setStrokeStyle(Graphics.SOLID);
        String before = state(g);
        UiAccess.firePaint(failing, g, 0, 0, 40, 40);
        System.out.println("state restored: " + before.equals(state(g)) + " (" + state(g) + ")");
    }

    private static String state(Graphics g) {
        return g.getTranslateX() + "," + g.getTranslateY() + " clip " + g.getClipX() + "," + g.getClipY() + ","
                + g.getClipWidth() + "," + g.getClipHeight() + " colour 0x" + Integer.toHexString(g.getColor())
                + " font " + g.getFont().getFace() + "/" + g.getFont().getStyle() + "/" + g.getFont().getSize()
                + " stroke " + g.getStrokeStyle();
    }

    private void fullScreen(RecordingCanvas c) {
        System.out.println("- full screen");
        System.out.println("getHeight " + c.getHeight());
        c.quiet = true;
        c.setFullScreenMode(true);
        settle();
        settle();
        System.out.println("last paint clip " + c.lastPaint);
        System.out.println("getWidth " + c.getWidth() + ", getHeight " + c.getHeight());
        c.setFullScreenMode(false);
        settle();
        settle();
        System.out.println("last paint clip " + c.lastPaint);
        pause(100);  // a repaint the blits deferred comes while still quiet
        settle();
        c.quiet = false;
    }

    private void fullCanvas() {
        System.out.println("- FullCanvas");
        FullCanvas full = new FullCanvas() {
            protected void paint(Graphics g) {
            }
        };
        System.out.println("full screen " + UiAccess.isFullScreenMode(full) + ", getHeight " + full.getHeight());
        try {
            full.addCommand(null);
        } catch (RuntimeException e) {
            System.out.println("addCommand (null): " + e);
        }
        try {
            full.setCommandListener(null);
        } catch (RuntimeException e) {
            System.out.println("setCommandListener (null): " + e);
        }
    }

    // A serial call deferred behind a repaint calls serviceRepaints; the
    // screen changes while another thread holds the graphics lock and then
    // wants the LCDUI lock, as a flush does.
    private void deferredServiceWhileFlushing() {
        System.out.println("- deferred serviceRepaints while flushing");
        int completed = 0;
        for (int run = 0; run < 20; run++) {
            final RecordingCanvas first = new RecordingCanvas(null);
            RecordingCanvas second = new RecordingCanvas(null);
            show(first);
            final boolean[] served = new boolean[1];
            final Object graphicsLock = UiAccess.getGraphicsLock(first);
            Thread flusher = new Thread() {
                public void run() {
                    synchronized (graphicsLock) {
                        synchronized (lock) {
                            lock.notifyAll();
                        }
                        pause(50);
                        synchronized (UiAccess.getLCDUILock()) {
                            first.isShown();
                        }
                    }
                }
            };
            synchronized (lock) {
                flusher.start();
                try {
                    lock.wait();  // until the flusher holds the graphics lock
                } catch (InterruptedException e) {
                    throw new RuntimeException(e.toString());
                }
            }
            synchronized (UiAccess.getLCDUILock()) {
                first.repaint();
                display.callSerially(new Runnable() {
                    public void run() {
                        first.serviceRepaints();
                        synchronized (served) {
                            served[0] = true;
                        }
                    }
                });
                display.setCurrent(second);
            }
            try {
                flusher.join();
            } catch (InterruptedException e) {
                throw new RuntimeException(e.toString());
            }
            settle();
            synchronized (served) {
                if (served[0]) {
                    completed++;
                }
            }
        }
        System.out.println("completed " + completed + " of 20");
    }

    private static void pause(int ms) {
        try {
            Thread.sleep(ms);
        } catch (InterruptedException e) {
            throw new RuntimeException(e.toString());
        }
    }

    private void settle() {
        TestDisplay.settle(display);
    }

    private static final class RecordingCanvas extends Canvas {
        private final String name;
        private final Thread creator = Thread.currentThread();

        RecordingCanvas(String name) {
            this.name = name;
        }

        // The window's own repaints come when it pleases: while quiet, only
        // the last paint's clip is kept.
        boolean quiet;
        String lastPaint;

        protected void paint(Graphics g) {
            if (quiet) {
                lastPaint = g.getClipX() + "," + g.getClipY() + "," + g.getClipWidth() + "," + g.getClipHeight();
                return;
            }
            if (name != null) {
                System.out.println(name + " paint clip " + g.getClipX() + "," + g.getClipY() + "," + g.getClipWidth()
                        + "," + g.getClipHeight() + (Thread.currentThread() == creator ? " on the caller" : ""));
            }
        }

        protected void sizeChanged(int w, int h) {
            if (name != null) {
                System.out.println(name + " sizeChanged (" + w + ", " + h + ")");
            }
        }

        protected void keyPressed(int keyCode) {
            System.out.println(name + " keyPressed " + keyCode);
        }

        protected void keyReleased(int keyCode) {
            System.out.println(name + " keyReleased " + keyCode);
        }

        protected void showNotify() {
            if (name != null) {
                System.out.println(name + " showNotify");
            }
        }

        protected void hideNotify() {
            if (name != null) {
                System.out.println(name + " hideNotify");
            }
        }
    }
}

package midlets;

import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.game.GameCanvas;

// A game that, once its screen shows, flushes it three times in a row (the
// form window holds the later flushes back behind a deferred update) and
// ends at once.
public class Flushes extends Recorded {
    protected void started() {
        final Screen screen = new Screen();
        Display.getDisplay(this).setCurrent(screen);
        new Thread() {
            public void run() {
                screen.awaitShown();
                screen.flushThrice();
                notifyDestroyed();
            }
        }.start();
    }

    private static final class Screen extends GameCanvas {
        private boolean shown;

        Screen() {
            super(false);
        }

        protected synchronized void showNotify() {
            shown = true;
            notifyAll();
        }

        synchronized void awaitShown() {
            while (!shown) {
                try {
                    wait();
                } catch (InterruptedException e) {
                    return;
                }
            }
        }

        void flushThrice() {
            Graphics g = getGraphics();
            for (int i = 0; i < 3; i++) {
                g.setColor(0x102030 * (i + 1));
                g.fillRect(0, 0, getWidth(), getHeight());
                flushGraphics();
            }
        }
    }
}

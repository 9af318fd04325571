package com.vylo.midp.lcdui;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.UiAccess;
import support.TestDisplay;

// A full-screen Canvas while the screen turns to 90 degrees (the input
// script turns it once the program waits): after the rotation the
// look-and-feel shows the Canvas again at 320 x 240, tells it its new size
// and paints it into a screen image of that size. In com.vylo.midp.lcdui to
// see the screen image.
public class RotatedCanvas implements Runnable {
    private static final int WAIT_STEP_MS = 50;
    private static final int WAIT_LIMIT_MS = 20000;

    public void run() {
        Display display = TestDisplay.start();
        Recording canvas = new Recording();
        canvas.setFullScreenMode(true);
        synchronized (UiAccess.getLCDUILock()) {
            display.setCurrent(canvas);
        }
        TestDisplay.settle(display);
        int waited = 0;
        do {
            pause(WAIT_STEP_MS);
            waited += WAIT_STEP_MS;
            ScreenRotation.request(ScreenRotation.getState());
        } while (ScreenInfo.screenWidth != 320 && waited < WAIT_LIMIT_MS);
        System.out.println("screen " + ScreenInfo.screenWidth + " x " + ScreenInfo.screenHeight);
        UiAccess.requestScreenRotation(display);  // the look-and-feel paints it again by itself
        TestDisplay.settle(display);
        TestDisplay.settle(display);
        System.out.println("after: " + canvas.getWidth() + " x " + canvas.getHeight() + ", told " + canvas.told()
                + ", painted into " + NativeLookAndFeel.canvasImage.getWidth() + " x "
                + NativeLookAndFeel.canvasImage.getHeight());
        System.exit(0);  // the event thread never ends by itself
    }

    private static void pause(int ms) {
        try {
            Thread.sleep(ms);
        } catch (InterruptedException e) {
            throw new RuntimeException(e.toString());
        }
    }

    private static final class Recording extends Canvas {
        private int width;
        private int height;

        protected void paint(Graphics g) {
        }

        protected void sizeChanged(int w, int h) {
            synchronized (this) {
                width = w;
                height = h;
            }
        }

        synchronized String told() {
            return width + " x " + height;
        }
    }
}

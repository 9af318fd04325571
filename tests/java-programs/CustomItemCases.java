package com.vylo.midp.lcdui;

import com.vylo.vm.AppErrorListener;
import com.vylo.vm.AppErrorListeners;

import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CustomItem;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.ItemCommandListener;
import javax.microedition.lcdui.UiAccess;
import support.TestDisplay;

// CustomItems on a Display started as the task manager starts one: the
// device's interaction modes and game actions, failing size queries and the
// sizes the look-and-feel keeps, show and hide told once, repaint and
// invalidate only once shown, the requests they queue and how the
// dispatcher paints them, a failing paint leaving the item white, and the
// owning Form's listener. In com.vylo.midp.lcdui to see the look-and-feel's
// pending requests.
public class CustomItemCases implements Runnable {
    private Display display;
    private NativeLookAndFeel lf;

    public void run() {
        AppErrorListeners.register(new AppErrorListener() {
            public void handle(Throwable t) {
                System.out.println("reported: " + t);
            }
        });
        display = TestDisplay.start();
        settle();
        lf = UiAccess.getLookAndFeel();
        queries();
        sizes();
        showAndHide();
        repaints();
        dispatcherPaints();
        failingPaint();
        failingPaintOnEventThread();
        itemListener();
        System.out.println("done");
        System.exit(0);  // the event thread never ends by itself
    }

    private void queries() {
        Recording item = new Recording("A");
        System.out.println("- queries");
        System.out.println("getInteractionModes 0x" + Integer.toHexString(item.modes()));
        int[] keys = {0, -1, -5, '5', '*'};
        for (int i = 0; i < keys.length; i++) {
            try {
                System.out.println("getGameAction (" + keys[i] + "): " + item.getGameAction(keys[i]));
            } catch (RuntimeException e) {
                System.out.println("getGameAction (" + keys[i] + "): " + e);
            }
        }
    }

    // A throwing query stands for 10, also in the sizes kept for the window.
    private void sizes() {
        System.out.println("- sizes");
        Recording item = new Recording("B");
        item.failPrefWidth = true;
        System.out.println("getPrefContentWidthTrusted: " + UiAccess.getPrefContentWidthTrusted(item, 30));
        System.out.println("getMinContentWidthTrusted: " + UiAccess.getMinContentWidthTrusted(item));
        NativeLookAndFeel.storeCustomItemSizes(item);
        System.out.println("kept: min " + NativeLookAndFeel.pendingMinWidth + "x" + NativeLookAndFeel.pendingMinHeight
                + ", preferred " + NativeLookAndFeel.pendingPrefWidth + "x" + NativeLookAndFeel.pendingPrefHeight);
    }

    private void showAndHide() {
        System.out.println("- show and hide twice each");
        Recording item = new Recording("C");
        UiAccess.fireShowNotify(item);
        UiAccess.fireShowNotify(item);
        UiAccess.fireHideNotify(item);
        UiAccess.fireHideNotify(item);
        System.out.println("- a failing showNotify");
        item.failShow = true;
        UiAccess.fireShowNotify(item);
        item.failShow = false;
        UiAccess.fireShowNotify(item);  // shown already
    }

    // The paint lock keeps the event thread's dispatcher from taking the
    // requests while they are read.
    private void repaints() {
        Recording item = new Recording("D");
        System.out.println("- repaint and invalidate before the first paint");
        synchronized (lf.paintLock) {
            item.repaintAll();
            item.repaintRegion(1, 2, 3, 4);
            item.invalidateSizes();
            printPending(item);
        }
        System.out.println("- after the first paint");
        UiAccess.firePaint(item, Image.createImage(20, 10).getGraphics(), 20, 10);
        synchronized (lf.paintLock) {
            item.repaintAll();
            item.repaintAll();
            item.repaintRegion(5, 6, 7, 8);
            item.repaintRegion(5, 6, 7, 8);
            display.callSerially(new Runnable() {
                public void run() {
                    System.out.println("serial call after the first request");
                }
            });
            printPending(item);
        }
        do {
            settle();  // a serial call waits for the next paint only
        } while (pendingCount() > 0);
        System.out.println("- invalidate");
        synchronized (UiAccess.getLCDUILock()) {
            item.invalidateSizes();
        }
        System.out.println("- hidden");
        UiAccess.fireHideNotify(item);
        synchronized (lf.paintLock) {
            item.repaintAll();
            item.invalidateSizes();
            printPending(item);
        }
    }

    private int pendingCount() {
        synchronized (lf.repaintLock) {
            return lf.pendingRepaints.size();
        }
    }

    private void printPending(CustomItem item) {
        synchronized (lf.repaintLock) {
            System.out.println("pending " + lf.pendingRepaints.size());
            for (int i = 0; i < lf.pendingRepaints.size(); i++) {
                RepaintRequest r = (RepaintRequest) lf.pendingRepaints.elementAt(i);
                System.out.println("  kind " + r.kind + (r.target == item ? " of the item" : " of another")
                        + (r.regionOnly ? " region " + r.x + "," + r.y + "," + r.width + "," + r.height : " whole")
                        + ", content " + r.contentWidth + "x" + r.contentHeight);
            }
        }
    }

    // Requests with a content size, painted by a dispatcher of the
    // look-and-feel on this thread.
    private void dispatcherPaints() {
        System.out.println("- dispatcher");
        Recording item = new Recording("E");
        RepaintDispatcher dispatcher = new RepaintDispatcher(lf);
        queue(new RepaintRequest(item, 5, 6, 7, 8, 20, 16));
        System.out.println("isPending " + dispatcher.isPending(item));
        dispatcher.serviceRepaints();
        System.out.println("serviceRepaints left " + lf.pendingRepaints.size());
        dispatcher.run();
        queue(new RepaintRequest(item, 30, 12));
        dispatcher.run();
        System.out.println("isPending " + dispatcher.isPending(item));
        dispatcher.run();  // nothing left
    }

    private void queue(RepaintRequest r) {
        synchronized (lf.repaintLock) {
            lf.pendingRepaints.addElement(r);
        }
    }

    // Drawn into a red image, moved by (3, 4): what the item covers turns
    // white (as the 16-bit image keeps it), what the paint drew before it
    // threw stays, and the paint starts with the caller's colour.
    private void failingPaint() {
        System.out.println("- failing paint");
        Recording item = new Recording("X");
        item.failPaint = true;
        Image image = Image.createImage(30, 20);
        Graphics g = image.getGraphics();
        g.setColor(0xFF0000);
        g.fillRect(0, 0, 30, 20);
        g.translate(3, 4);
        g.setColor(0x123456);
        UiAccess.firePaint(item, g, 27, 16);
        int[][] points = {{0, 0}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {29, 19}, {3, 19}, {29, 4}};
        for (int i = 0; i < points.length; i++) {
            int[] rgb = new int[1];
            image.getRGB(rgb, 0, 1, points[i][0], points[i][1], 1, 1);
            System.out.println("  (" + points[i][0] + ", " + points[i][1] + ") 0x" + Integer.toHexString(rgb[0]));
        }
    }

    private void failingPaintOnEventThread() {
        System.out.println("- failing paint on the event thread");
        Recording item = new Recording("F");
        item.failPaint = true;
        queue(new RepaintRequest(item, 10, 10));
        UiAccess.requestCallSerially(display, new RepaintDispatcher(lf));
        settle();
        System.out.println("event thread running");
    }

    private void itemListener() {
        System.out.println("- the owning Form's listener");
        Recording item = new Recording("G");
        Form form = new Form("form");
        UiAccess.setCustomItemListener(form, new LabelListener());
        item.setLabel("alone");
        form.append(item);
        item.setLabel("in the form");
        form.delete(0);
        item.setLabel("removed");
    }

    private void settle() {
        TestDisplay.settle(display);
    }

    private static final class LabelListener implements CustomItemListener {
        public void setLabel(Item item, String label) {
            System.out.println("listener: setLabel " + label);
        }

        public void addCommand(Item item, Command c) {
        }

        public void removeCommand(Item item, Command c) {
        }

        public void setDefaultCommand(Item item, Command c) {
        }

        public void layoutChanged(Item item, int currentLayout) {
        }

        public void setPreferredSize(Item item, int width, int height) {
        }

        public void setItemCommandListener(Item item, ItemCommandListener listener) {
        }
    }

    private static final class Recording extends CustomItem {
        private final String name;
        boolean failPrefWidth;
        boolean failShow;
        boolean failPaint;

        Recording(String name) {
            super(name);
            this.name = name;
        }

        int modes() {
            return getInteractionModes();
        }

        void repaintAll() {
            repaint();
        }

        void repaintRegion(int x, int y, int w, int h) {
            repaint(x, y, w, h);
        }

        void invalidateSizes() {
            invalidate();
        }

        private void say(String s) {
            if (name != null) {
                System.out.println(name + " " + s);
            }
        }

        protected int getMinContentWidth() {
            say("getMinContentWidth");
            return 20;
        }

        protected int getMinContentHeight() {
            say("getMinContentHeight");
            return 15;
        }

        protected int getPrefContentWidth(int height) {
            say("getPrefContentWidth (" + height + ")");
            if (failPrefWidth) {
                throw new RuntimeException("no width");
            }
            return 40;
        }

        protected int getPrefContentHeight(int width) {
            say("getPrefContentHeight (" + width + ")");
            return 30;
        }

        protected void paint(Graphics g, int w, int h) {
            say("paint " + w + "x" + h + " clip " + g.getClipX() + "," + g.getClipY() + "," + g.getClipWidth() + ","
                    + g.getClipHeight() + " colour 0x" + Integer.toHexString(g.getColor()));
            if (failPaint) {
                g.setColor(0);
                g.fillRect(1, 1, 2, 2);
                throw new RuntimeException("paint failed");
            }
        }

        protected void showNotify() {
            say("showNotify");
            if (failShow) {
                throw new IllegalStateException("show failed");
            }
        }

        protected void hideNotify() {
            say("hideNotify");
        }
    }
}

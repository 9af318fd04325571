package javax.microedition.lcdui.game;

import com.vylo.util.WeakListenerList;

import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.UiAccess;

// The off-screen buffers of a GameCanvas: one image per screen orientation
// and weak references to every context handed out, so that a rotation can
// carry the picture over to the other image and re-target the contexts the
// application still holds. The current image and the list change only under
// this object's monitor: contexts come from the application's thread,
// rotations from the display event thread.
final class GameCanvasBuffers {
    private static final int FIRST_PRUNE_THRESHOLD = 128;

    private final Image imageA;
    private final Image imageB;
    private Image current;
    // The newest context stays reachable whatever the application keeps.
    private Graphics lastGraphics;
    private final WeakListenerList handedOut;
    int pruneThreshold;
    private int width;
    private int height;

    GameCanvasBuffers(int width, int height) {
        handedOut = new WeakListenerList();
        pruneThreshold = FIRST_PRUNE_THRESHOLD;
        this.width = width;
        this.height = height;
        imageA = Image.createImage(width, height);
        imageB = Image.createImage(height, width);
        current = imageA;
    }

    synchronized Image current() {
        return current;
    }

    synchronized void setCurrent(Image image) {
        current = image;
    }

    synchronized int handedOutCount() {
        return handedOut.size();
    }

    // The collector runs only when the list reaches the threshold; while the
    // application keeps that many contexts the threshold doubles, which
    // bounds both the list and the collector runs it costs.
    synchronized Graphics newGraphics() {
        Graphics g = current.getGraphics();
        lastGraphics = g;
        handedOut.add(g);
        if (handedOut.size() >= pruneThreshold) {
            System.gc();
            for (int i = 0; i < handedOut.size();) {
                if (handedOut.get(i) == null) {
                    handedOut.remove(i);
                } else {
                    i++;
                }
            }
            if (handedOut.size() >= pruneThreshold) {
                pruneThreshold *= 2;
            }
        }
        return g;
    }

    // Rotates when the orientation flipped (or a square size became oblong);
    // a size change that keeps the orientation keeps the images.
    synchronized void checkOrientation(int w, int h) {
        if ((width <= height && w > h) || (width >= height && w < h)) {
            width = w;
            height = h;
            rotate();
        }
    }

    // The picture is stretched over the other image, unless the image being
    // left holds nothing but the other's picture stretched: the other still
    // has that picture as it was drawn, and stretching it back would lose
    // more of it at every turn.
    private void rotate() {
        Image old = current;
        current = old == imageA ? imageB : imageA;
        if (!UiAccess.holdsScaled(old, current)) {
            UiAccess.scaleInto(old, current, current.getWidth(), current.getHeight());
        }
        for (int i = 0; i < handedOut.size();) {
            Graphics g = (Graphics) handedOut.get(i);
            if (g == null) {
                handedOut.remove(i);
            } else {
                UiAccess.rotateGraphics(g, current);
                i++;
            }
        }
    }
}

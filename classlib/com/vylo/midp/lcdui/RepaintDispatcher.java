package com.vylo.midp.lcdui;

import com.vylo.util.ObjectList;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.CustomItem;

// Paints the look-and-feel's pending requests, oldest first, one per run.
// The list lock is never held while painting, so queueing never waits for
// a paint; the order is paint lock, then list lock.
public final class RepaintDispatcher implements Runnable {
    private final NativeLookAndFeel peer;
    private final ObjectList pending;
    private final Object listLock;
    private final Object paintLock;

    public RepaintDispatcher(NativeLookAndFeel lf) {
        peer = lf;
        pending = lf.pendingRepaints;
        listLock = lf.repaintLock;
        paintLock = lf.paintLock;
    }

    public void run() {
        synchronized (paintLock) {
            RepaintRequest r = takeNext();
            if (r != null) {
                paint(r);
            }
        }
    }

    // On the caller's thread, for Canvas.serviceRepaints.
    public void serviceRepaints() {
        synchronized (paintLock) {
            RepaintRequest r = takeNextCanvas();
            if (r != null) {
                paint(r);
            }
        }
    }

    void paint(RepaintRequest r) {
        if (r.kind == RepaintRequest.CANVAS) {
            peer.paintCanvas((Canvas) r.target);
        } else if (r.kind == RepaintRequest.CUSTOM_ITEM) {
            CustomItem item = (CustomItem) r.target;
            if (r.regionOnly) {
                peer.paintCustomItemRegion(item, r.x, r.y, r.width, r.height, r.contentWidth, r.contentHeight);
            } else {
                peer.paintCustomItem(item, r.contentWidth, r.contentHeight);
            }
        }
    }

    RepaintRequest takeNext() {
        synchronized (listLock) {
            if (pending.size() == 0) {
                return null;
            }
            RepaintRequest r = (RepaintRequest) pending.elementAt(0);
            pending.removeElementAt(0);
            return r;
        }
    }

    RepaintRequest takeNextCanvas() {
        synchronized (listLock) {
            for (int i = 0; i < pending.size(); i++) {
                RepaintRequest r = (RepaintRequest) pending.elementAt(i);
                if (r.kind == RepaintRequest.CANVAS) {
                    pending.removeElementAt(i);
                    return r;
                }
            }
            return null;
        }
    }

    // Whether some request of any kind or region waits for that target.
    public boolean isPending(Canvas c) {
        return isPendingTarget(c);
    }

    public boolean isPending(CustomItem item) {
        return isPendingTarget(item);
    }

    private boolean isPendingTarget(Object target) {
        synchronized (listLock) {
            for (int i = 0; i < pending.size(); i++) {
                if (((RepaintRequest) pending.elementAt(i)).target == target) {
                    return true;
                }
            }
            return false;
        }
    }
}

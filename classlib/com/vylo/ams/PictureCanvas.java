package com.vylo.ams;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.UiAccess;

import com.vylo.midp.lcdui.TimerHandle;
import com.vylo.util.I18nText;

// The task manager's full-screen picture: shown for a while, or until a key
// or the pen, then dismissed once. Without an image it shows a text. Its
// callbacks and its timer run on the display event thread.
final class PictureCanvas extends Canvas implements Runnable {
    // What the listener hears when the picture goes.
    static final Command DISMISS = new Command("", Command.SCREEN, 1);

    // The time given to finish a key sequence once its first key is typed.
    private static final int SEQUENCE_MS = 1000;

    private final Displayable next;
    private final Display display;
    private Image image;
    private boolean painted;
    private boolean dismissed;
    final boolean dismissable;          // by a key (without a key sequence) or the pen
    private int imageX;
    private int imageY;
    private int width;
    private int height;
    final int displayTime;              // ms from the first paint to the dismissal
    private final int background;
    private final int foreground;
    private final CommandListener listener;
    private final Object waiter;
    String keySequence;         // digit characters, null for none
    int keyPosition;            // the next key expected; -1: dead for this picture
    private Runnable keySequenceAction;
    private TimerHandle timer;

    // next is set current when the picture goes; listener and waiter, when
    // set, are told of it.
    PictureCanvas(Display display, Image image, int displayTime, boolean dismissable, Displayable next,
            CommandListener listener, Object waiter, int background) {
        this.next = next;
        this.display = display;
        this.image = image;
        this.dismissable = dismissable;
        this.displayTime = displayTime;
        this.background = background;
        this.foreground = background == 0 ? 0x00FFFFFF : 0;
        this.listener = listener;
        this.waiter = waiter;
        setFullScreenMode(true);
    }

    // The keys, as digit characters, that run action while the picture shows.
    void setKeySequence(String keys, Runnable action) {
        keySequence = keys;
        keyPosition = 0;
        keySequenceAction = action;
    }

    boolean isDismissed() {
        return dismissed;
    }

    protected void sizeChanged(int w, int h) {
        width = w;
        height = h;
        Image shown = image;
        if (shown != null) {
            imageX = Math.max(0, (w - shown.getWidth()) / 2);
            imageY = Math.max(0, (h - shown.getHeight()) / 2);
        }
    }

    protected void paint(Graphics g) {
        if (width == 0 && height == 0) {
            sizeChanged(getWidth(), getHeight());
        }
        g.setColor(background);
        g.fillRect(0, 0, width, height);
        Image shown = image;
        if (shown != null) {
            g.drawImage(shown, imageX, imageY, Graphics.TOP | Graphics.LEFT);
        } else {
            Font font = g.getFont();
            g.setColor(foreground);
            g.drawString(I18nText.text(217), width / 2, (height - font.getHeight()) / 2, Graphics.TOP | Graphics.HCENTER);
        }
        if (!painted) {
            painted = true;
            if (timer == null) {
                schedule(displayTime);
            }
        }
    }

    protected void keyPressed(int key) {
        if (keySequence == null) {
            if (dismissable) {
                dismiss();
            }
            return;
        }
        if (keyPosition == 0) {
            // Typing has begun: give it time to finish.
            cancelTimer();
            schedule(SEQUENCE_MS);
        }
        if (keyPosition < 0) {
            return;
        }
        if (keyPosition < keySequence.length() && key == keySequence.charAt(keyPosition)) {
            keyPosition++;
            if (keyPosition == keySequence.length()) {
                keySequenceAction.run();
            }
        } else {
            keyPosition = -1;  // dead for the rest of this picture
        }
    }

    protected void pointerPressed(int x, int y) {
        if (dismissable) {
            dismiss();
        }
    }

    // The timer's work.
    public void run() {
        timer = null;  // it has fired
        dismiss();
    }

    private void schedule(int delay) {
        if (display != null) {
            timer = UiAccess.schedule(display, this, delay);
        }
    }

    private void cancelTimer() {
        TimerHandle pending = timer;
        timer = null;
        if (pending != null) {
            pending.cancel();
        }
    }

    private void dismiss() {
        synchronized (this) {
            if (dismissed) {
                return;
            }
            dismissed = true;
        }
        cancelTimer();
        image = null;
        if (next != null && display != null) {
            display.setCurrent(next);
        }
        if (listener != null) {
            listener.commandAction(DISMISS, display == null ? null : display.getCurrent());
        }
        if (waiter != null) {
            synchronized (waiter) {
                waiter.notifyAll();
            }
        }
    }
}

package javax.microedition.lcdui;

import com.vylo.midp.lcdui.DisplayableListener;

// Scrolling text a screen may carry; only the current screen's peer is
// told of a change, others read it when next shown.
public class Ticker {
    private String text;

    public Ticker(String str) {
        if (str == null) {
            throw new NullPointerException();
        }
        text = str;
    }

    public void setString(String str) {
        if (str == null) {
            throw new NullPointerException();
        }
        synchronized (Display.LCDUI_LOCK) {
            text = str;
            Display d = Display.current();
            Displayable screen = d == null ? null : d.getCurrent();
            if (screen != null && screen.getTicker() == this) {
                DisplayableListener peer = screen.getDisplayableListener();
                if (peer != null) {
                    peer.setTicker(screen, this, str);
                }
            }
        }
    }

    public String getString() {
        return text;
    }
}

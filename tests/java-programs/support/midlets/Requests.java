package midlets;

import com.vylo.midp.lcdui.ScreenRotation;

// Asks the platform for URLs: none, a phone number, a web page, an
// install over a scheme nobody serves, an install of a descriptor file
// (taken by the task manager: the MIDlet must exit), and screen
// rotations; then ends.
public class Requests extends Recorded {
    private static final String[] URLS = {
        "", "tel:123", "HTTP://h/a.jad", "datagram://h/a.jad", "file:////nothere.jad",
        "ScreenRotate: 90", "ScreenRotate:0",
        "ScreenRotate: 45", null,
    };

    protected void started() {
        Wait.meanwhile(new Runnable() {
            public void run() {
                for (int i = 0; i < URLS.length; i++) {
                    ask(URLS[i]);
                }
                notifyDestroyed();
            }
        });
    }

    private void ask(String url) {
        String shown = url == null ? "null" : "\"" + url + "\"";
        try {
            boolean mustExit = platformRequest(url);
            System.out.println("platformRequest(" + shown + "): " + mustExit);
        } catch (Exception e) {
            System.out.println("platformRequest(" + shown + "): " + e);
            return;
        }
        final int turn = ScreenRotation.parseAttribute(url);
        if (turn >= 0 && Wait.until("the screen is turned to " + turn, new Wait.Condition() {
            public boolean holds() {
                return ScreenRotation.getState() == turn;
            }
        })) {
            System.out.println("rotation state " + ScreenRotation.getState());
        }
    }
}

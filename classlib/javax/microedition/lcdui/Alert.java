package javax.microedition.lcdui;

import com.vylo.midp.lcdui.DisplayableListener;

// The screen shown for a while before the next one. Only what the Display
// uses so far: the screen that follows it.
public class Alert extends Screen {
    private Displayable nextScreen;
    private Display shownBy;

    public Alert(String title) {
        super(title);
    }

    Displayable getNextScreen() {
        return nextScreen;
    }

    void setNextScreen(Display d, Displayable next) {
        shownBy = d;
        nextScreen = next;
    }

    DisplayableListener getDisplayableListener() {
        return null;
    }
}

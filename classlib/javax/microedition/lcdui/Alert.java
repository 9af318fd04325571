package javax.microedition.lcdui;

import com.vylo.midp.lcdui.AlertListener;
import com.vylo.midp.lcdui.DisplayableListener;
import com.vylo.midp.lcdui.GaugeListener;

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

    // Skeleton: the look-and-feel's entries, completed with Alert.
    void setAlertListener(AlertListener l) {
    }

    void setGaugeListener(GaugeListener l) {
    }

    // The listener of the indicator gauge, which the gauge tells of its values.
    GaugeListener getGaugeListener() {
        return null;
    }

    void setContentScrolls() {
    }
}

package javax.microedition.lcdui;

import com.vylo.midp.lcdui.ScreenInfo;

// The door to the package members of the LCDUI classes for the runtime's
// other packages. Each member checks its target first.
public final class UiAccess {
    private UiAccess() {
    }

    public static Object getLCDUILock() {
        return Display.LCDUI_LOCK;
    }

    public static Display getForegroundDisplay() {
        return Display.getForegroundDisplay();
    }

    // Repaints the whole screen of that display.
    public static void refresh(Display d) {
        if (d == null) {
            throw new NullPointerException();
        }
        d.refresh(0, 0, ScreenInfo.screenWidth, ScreenInfo.screenHeight);
    }
}
